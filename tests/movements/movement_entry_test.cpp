#include "movements/movement_entry.h"

#include <gtest/gtest.h>

#include "accounts/account_settings.h"
#include "accounts/base_path.h"
#include "movements/account_fixture.h"
#include "movements/movement_form.h"
#include "support/forms/field_format.h"
#include "support/picture.h"
#include "support/storage/drive_checks.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace {

using namespace zup::movements;
using zup::support::Date;
using zup::support::Form;
using zup::testing::FormScript;

struct Stored {
    std::string date, amount, valueDate, category, cheque, note;
    bool operator==(const Stored&) const = default;
};
void PrintTo(const Stored& s, std::ostream* os) {
    *os << s.date << " " << s.amount << " " << s.valueDate << " " << s.category << " [" << s.cheque
        << "] [" << s.note << "]";
}

const std::vector<Category> kCategories = {
    {"Prelievo bancomat", 0, "DARE"},   {"Bonifico in entrata", 0, "AVERE"},
    {"Assegno emesso", 0, "DARE"},      {"Assegno emesso altro c/c", 1, "DARE"},
    {"Versamento assegno", 3, "AVERE"}, {"Acquisto titoli", 2, "DARE"},
    {"Storno addebito", -2, "AVERE"},   {"Rimborso", -1, "avere"},
    {"Spese società", 0, "DARE"},
};

class MovementEntry : public zup::testing::AccountFixture {
  protected:
    MovementEntry() {
        makeCategories(kCategories);
        openAccount();
    }

    Stored current() {
        const zup::support::RecordView r = account().record();
        auto text = [&](const char* f) {
            return zup::support::cp1252ToUtf8(zup::support::trimRight(r.text(f)));
        };
        return {r.date("DATA").toText(),   r.amount("IMPORTO").toPlainText(),
                r.date("VALUTA").toText(), text("CAUSALE"),
                text("ASSEGNO"),           text("NOTE")};
    }
    std::vector<Stored> all() {
        std::vector<Stored> rows;
        const std::uint32_t remembered = account().recno();
        for (account().goTop(); !account().eof(); account().skip())
            rows.push_back(current());
        account().goTo(remembered);
        return rows;
    }
    // A movement put straight into the table, as an earlier run would have left it.
    void existing(Date date, const char* amount, Date valueDate, const char* category,
                  const char* cheque = "", const char* note = "") {
        account().appendBlank();
        account().setDate("DATA", date);
        account().setAmount("IMPORTO", *zup::support::Amount::fromText(amount));
        account().setDate("VALUTA", valueDate);
        account().setText("CAUSALE", zup::support::utf8ToCp1252(category));
        account().setText("ASSEGNO", cheque);
        account().setText("NOTE", zup::support::utf8ToCp1252(note));
        account().commit();
        account().unlock();
    }
    bool add(FormScript script) {
        port_.playForm(std::move(script));
        return MOVIMENTO(account(), true, base_);
    }
    bool edit(FormScript script) {
        port_.playForm(std::move(script));
        return MOVIMENTO(account(), false, base_);
    }
    void setChequeBooks(const std::vector<std::pair<int, std::string>>& slots) {
        auto settings = zup::accounts::RESTOREINI(zup::accounts::settingsFile(base_));
        for (int slot = 1; slot <= 10; ++slot)
            settings.set("CFG_LI" + std::string(slot < 10 ? "0" : "") + std::to_string(slot),
                         std::string(12, ' '));
        for (const auto& [slot, number] : slots)
            settings.set("CFG_LI" + std::string(slot < 10 ? "0" : "") + std::to_string(slot),
                         number);
        ASSERT_EQ(zup::accounts::SAVEINI("CFG_*", zup::accounts::settingsFile(base_), settings), 0);
    }
};

TEST_F(MovementEntry, NewMovementStartsFromTodayAndTheFirstCategory) {
    ASSERT_TRUE(add(FormScript()
                        .inspect([](Form& form) {
                            EXPECT_EQ(form.layout().caption, "Nuovo");
                            EXPECT_EQ(form.date(kDateField), day(2024, 12, 2));
                            EXPECT_EQ(form.text(kCategoryField), "Prelievo bancomat");
                            EXPECT_EQ(form.date(kValueDateField), day(2024, 12, 2));
                            EXPECT_TRUE(form.number(kAmountField).isZero());
                            EXPECT_FALSE(form.control(kChequeField).enabled);
                            EXPECT_EQ(form.control(kCategoryField).items.size(),
                                      kCategories.size());
                        })
                        .type(kAmountField, "100")
                        .press(201)));
    EXPECT_EQ(current(),
              (Stored{"02/12/2024", "-100.00", "02/12/2024", "Prelievo bancomat", "", ""}));
    EXPECT_TRUE(port_.messages().empty());
}

// The amount is typed positive; the picked category's direction gives the sign, and its
// offset the value date, worked out from the date field at the moment of the pick.
TEST_F(MovementEntry, SignAndValueDateComeFromThePickedCategory) {
    struct Case {
        const char* name;
        const char* date;
        const char* category;
        const char* amount;
        Stored expected;
    };
    const Case cases[] = {
        {"MoneyIn",
         "02/12/2024",
         "Bonifico in entrata",
         "1.234,50",
         {"02/12/2024", "1234.50", "02/12/2024", "Bonifico in entrata", "", ""}},
        // A negative offset puts the value date before the date: saving brings the date
        // after it.
        {"LowerCaseAvereIsMoneyOut",
         "02/12/2024",
         "Rimborso",
         "10",
         {"03/12/2024", "-10.00", "02/12/2024", "Rimborso", "", ""}},
        {"OverEasterMonday",
         "29/03/2024",
         "Acquisto titoli",
         "999.999,99",
         {"29/03/2024", "-999999.99", "02/04/2024", "Acquisto titoli", "", ""}},
        {"PickedFromASunday",
         "01/12/2024",
         "Versamento assegno",
         "5,00",
         {"01/12/2024", "5.00", "05/12/2024", "Versamento assegno", "", ""}},
        {"NegativeOffsetIsCorrected",
         "11/12/2024",
         "Storno addebito",
         "7",
         {"13/12/2024", "7.00", "11/12/2024", "Storno addebito", "", ""}},
        {"CorrectionSkipsTheWeekend",
         "13/12/2024",
         "Rimborso",
         "7",
         {"16/12/2024", "-7.00", "13/12/2024", "Rimborso", "", ""}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(add(FormScript()
                            .type(kDateField, c.date)
                            .choose(kCategoryField, c.category)
                            .type(kAmountField, c.amount)
                            .press(201)))
            << c.name;
        EXPECT_EQ(current(), c.expected) << c.name;
    }
}

TEST_F(MovementEntry, ChangingTheDateLaterKeepsTheValueDate) {
    ASSERT_TRUE(add(
        FormScript()
            .choose(kCategoryField, "Versamento assegno")
            .inspect([](Form& form) { EXPECT_EQ(form.date(kValueDateField), day(2024, 12, 5)); })
            .type(kDateField, "09/12/2024")
            .inspect([](Form& form) { EXPECT_EQ(form.date(kValueDateField), day(2024, 12, 5)); })
            .type(kAmountField, "100")
            .press(201)));
    // Stored with the correction: the date moves back by the offset, the value date takes
    // the typed date.
    EXPECT_EQ(current(),
              (Stored{"06/12/2024", "100.00", "09/12/2024", "Versamento assegno", "", ""}));
}

TEST_F(MovementEntry, NewMovementsGetTheDateCorrectionEditsDoNot) {
    struct Case {
        const char* name;
        const char* category;
        const char* date;
        const char* valueDate;
        const char* storedDate;
        const char* storedValueDate;
    };
    const Case cases[] = {
        {"OffsetThree", "Versamento assegno", "09/12/2024", "05/12/2024", "06/12/2024",
         "09/12/2024"},
        {"OffsetMinusTwo", "Storno addebito", "11/12/2024", "09/12/2024", "13/12/2024",
         "11/12/2024"},
        {"SundayBeforeValueDate", "Prelievo bancomat", "15/12/2024", "16/12/2024", "15/12/2024",
         "16/12/2024"},
        {"SameSaturday", "Prelievo bancomat", "14/12/2024", "14/12/2024", "14/12/2024",
         "14/12/2024"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(add(FormScript()
                            .type(kDateField, c.date)
                            .choose(kCategoryField, c.category)
                            .type(kValueDateField, c.valueDate)
                            .type(kAmountField, "1")
                            .press(201)))
            << c.name;
        EXPECT_EQ(current().date, c.storedDate) << c.name;
        EXPECT_EQ(current().valueDate, c.storedValueDate) << c.name;
        ASSERT_TRUE(edit(
            FormScript().type(kDateField, c.date).type(kValueDateField, c.valueDate).press(201)))
            << c.name;
        EXPECT_EQ(current().date, c.date) << c.name;
        EXPECT_EQ(current().valueDate, c.valueDate) << c.name;
    }
}

TEST_F(MovementEntry, EditShowsTheMovementAndTakesTheNewCategorysSign) {
    existing(day(2024, 11, 4), "-50.00", day(2024, 11, 5), "Prelievo bancomat", "", "Spesa");
    account().goTop();
    ASSERT_TRUE(edit(FormScript()
                         .inspect([](Form& form) {
                             EXPECT_EQ(form.layout().caption, "Modifica");
                             EXPECT_EQ(form.control(kAmountField).shown, "50,00");
                             EXPECT_EQ(form.date(kValueDateField), day(2024, 11, 5));
                             EXPECT_EQ(form.text(kNoteField), "Spesa");
                         })
                         .choose(kCategoryField, "Bonifico in entrata")
                         .press(201)));
    EXPECT_EQ(all(), (std::vector<Stored>{{"04/11/2024", "50.00", "04/11/2024",
                                           "Bonifico in entrata", "", "Spesa"}}));
}

TEST_F(MovementEntry, AVanishedCategoryIsAnExtraFirstEntry) {
    existing(day(2024, 11, 4), "80.00", day(2024, 11, 4), "Vecchia causale");
    account().goTop();
    ASSERT_TRUE(edit(FormScript()
                         .inspect([](Form& form) {
                             const auto& list = form.control(kCategoryField);
                             ASSERT_EQ(list.items.size(), kCategories.size() + 1);
                             EXPECT_EQ(list.items[0], "Vecchia causale");
                             EXPECT_EQ(list.current, 0);
                         })
                         .choose(kCategoryField, "Prelievo bancomat")
                         .choose(kCategoryField, "Vecchia causale")
                         .press(201)));
    EXPECT_EQ(current(), (Stored{"04/11/2024", "80.00", "04/11/2024", "Vecchia causale", "", ""}));
}

TEST_F(MovementEntry, TheChequeFieldTakesDigitsOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> edits;  // the field's whole text after each keystroke
        std::string shown;
    };
    const Case cases[] = {
        {"Digits", {"1", "12", "123"}, "123"},
        {"LetterTypedLast", {"1", "12", "12a"}, "12"},
        {"LetterTypedFirst", {"x"}, ""},
        {"OneLetterPerEdit", {"1x2y"}, "12y"},
        {"Blank", {"12 "}, "12"},
    };
    for (const Case& c : cases) {
        FormScript script;
        script.choose(kCategoryField, "Assegno emesso");
        for (const std::string& text : c.edits)
            script.type(kChequeField, text);
        script.inspect([&](Form& form) {
            EXPECT_EQ(form.control(kChequeField).shown, c.shown) << c.name;
            EXPECT_EQ(form.text(kChequeField), c.shown) << c.name;
        });
        port_.answer(true, "Annullo le modifiche?");
        EXPECT_FALSE(add(script.press(202))) << c.name;
    }
    EXPECT_TRUE(all().empty());
}

TEST_F(MovementEntry, AChequeBookNumberIsPickedWithItsLettersThenTypingDropsThem) {
    setChequeBooks({{2, "AB12"}, {5, "7700"}});
    ASSERT_TRUE(
        add(FormScript()
                .choose(kCategoryField, "Assegno emesso")
                .inspect([](Form& form) {
                    const auto& cheque = form.control(kChequeField);
                    EXPECT_TRUE(cheque.enabled);
                    EXPECT_EQ(cheque.items.all(), (std::vector<std::string>{"", "AB12", "7700"}));
                })
                .choose(kChequeField, "AB12")
                .inspect([](Form& form) { EXPECT_EQ(form.text(kChequeField), "AB12"); })
                .type(kChequeField, "AB123")
                .inspect([](Form& form) { EXPECT_EQ(form.text(kChequeField), "B123"); })
                .choose(kChequeField, "7700")
                .type(kChequeField, "77001")
                .type(kAmountField, "25")
                .press(201)));
    EXPECT_EQ(current(),
              (Stored{"02/12/2024", "-25.00", "02/12/2024", "Assegno emesso", "77001", ""}));
}

TEST_F(MovementEntry, TheChequeNumberIsKeptAsideWhileTheCategoryIsNoCheque) {
    auto chequeIs = [](const char* expected, bool enabled) {
        return [=](Form& form) {
            EXPECT_EQ(form.text(kChequeField), expected);
            EXPECT_EQ(form.control(kChequeField).shown, expected);
            EXPECT_EQ(form.control(kChequeField).enabled, enabled);
        };
    };
    ASSERT_TRUE(add(FormScript()
                        .choose(kCategoryField, "Assegno emesso altro c/c")
                        .type(kChequeField, "4711")
                        .choose(kCategoryField, "Prelievo bancomat")
                        .inspect(chequeIs("", false))
                        .choose(kCategoryField, "Assegno emesso")
                        .inspect(chequeIs("4711", true))
                        // Two pickings of categories that are no cheque lose the number.
                        .choose(kCategoryField, "Prelievo bancomat")
                        .choose(kCategoryField, "Bonifico in entrata")
                        .choose(kCategoryField, "Assegno emesso")
                        .inspect(chequeIs("", true))
                        .type(kChequeField, "99")
                        .choose(kCategoryField, "Acquisto titoli")
                        .type(kAmountField, "3")
                        .press(201)));
    EXPECT_EQ(current().cheque, "");
    EXPECT_EQ(current().category, "Acquisto titoli");
}

TEST_F(MovementEntry, FieldChecksKeepTheFormOpen) {
    struct Case {
        const char* name;
        int field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"ZeroAmount", kAmountField, "0", "Campo non valido."},
        {"EmptyDate", kDateField, "  /  /    ", "Campo non valido."},
        {"EmptyValueDate", kValueDateField, "  /  /    ", "Campo non valido."},
        {"ImpossibleDate", kDateField, "31/02/2024", "Data non valida."},
    };
    for (const Case& c : cases) {
        port_.clear();
        FormScript script;
        if (c.field != kAmountField) script.type(kAmountField, "10");
        script.type(c.field, c.text)
            .press(201)
            .inspect([&](Form& form) {
                EXPECT_TRUE(form.isOpen()) << c.name;
                EXPECT_EQ(form.focused(), &form.control(c.field)) << c.name;
            })
            .closeBox();
        port_.answer(true);
        EXPECT_FALSE(add(std::move(script))) << c.name;
        EXPECT_EQ(port_.messages(), (std::vector<std::string>{c.message, "Annullo le modifiche?"}))
            << c.name;
    }
    EXPECT_TRUE(all().empty());
}

TEST_F(MovementEntry, TheAmountPictureRefusesSevenIntegerDigitsAndAMinus) {
    port_.answer(true);
    EXPECT_FALSE(add(FormScript()
                         .inspect([](Form& form) {
                             auto& amount = form.control(kAmountField);
                             EXPECT_FALSE(form.userEdit(amount, "1.000.000,00"));
                             EXPECT_FALSE(form.userEdit(amount, "-5"));
                             EXPECT_TRUE(form.userEdit(amount, "999.999,99"));
                         })
                         .closeBox()));
}

TEST_F(MovementEntry, CancellingAnUntouchedFormAsksNothing) {
    EXPECT_FALSE(add(FormScript().press(202)));
    EXPECT_FALSE(add(FormScript().closeBox()));
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_TRUE(all().empty());
}

TEST_F(MovementEntry, AFullDiskShowsTheFormAgainWithTheTypedValues) {
    zup::support::setFreeSpaceProbe([](const std::string&) { return std::uint64_t{100}; });
    port_.playForm(FormScript().type(kAmountField, "42").type(kNoteField, "Tentativo").press(201));
    port_.playForm(FormScript()
                       .inspect([](Form& form) {
                           EXPECT_EQ(form.text(kNoteField), "Tentativo");
                           EXPECT_EQ(form.control(kAmountField).shown, "42,00");
                           zup::support::setFreeSpaceProbe(nullptr);
                       })
                       .press(201));
    ASSERT_TRUE(MOVIMENTO(account(), true, base_));
    EXPECT_EQ(port_.messages(), std::vector<std::string>{"Spazio su disco insufficiente."});
    EXPECT_EQ(all(), (std::vector<Stored>{{"02/12/2024", "-42.00", "02/12/2024",
                                           "Prelievo bancomat", "", "Tentativo"}}));
}

TEST_F(MovementEntry, AnEmptyOrMissingCategoryTableRefusesANewMovement) {
    makeCategories({});
    EXPECT_FALSE(MOVIMENTO(account(), true, base_));
    std::filesystem::remove(zup::support::categoryTableFile());
    EXPECT_FALSE(MOVIMENTO(account(), true, base_));
    const std::string missing = zup::support::categoryTableFile();
    EXPECT_EQ(port_.messages(),
              (std::vector<std::string>{
                  "La tabella delle causali è vuota.\r\nAggiungere almeno una causale con "
                  "\"Tabella causali...\".",
                  "Impossibile aprire il file " + missing + "."}));
    EXPECT_TRUE(port_.formsShown().empty());
    EXPECT_EQ(zup::support::currentArea().alias(), accountAlias_);
}

TEST_F(MovementEntry, EditingWithoutACurrentMovementDoesNothing) {
    EXPECT_FALSE(MOVIMENTO(account(), false, base_));
    EXPECT_TRUE(port_.formsShown().empty());
}

TEST_F(MovementEntry, AccentedTextsSurviveTheFile) {
    ASSERT_TRUE(add(FormScript()
                        .choose(kCategoryField, "Spese società")
                        .type(kAmountField, "12,30")
                        .type(kNoteField, "Caffè è già pagato")
                        .press(201)));
    const zup::support::RecordView r = account().record();
    EXPECT_EQ(zup::support::trimRight(r.text("CAUSALE")), "Spese societ\xE0");
    EXPECT_EQ(zup::support::trimRight(r.text("NOTE")), "Caff\xE8 \xE8 gi\xE0 pagato");
    ASSERT_TRUE(edit(FormScript()
                         .inspect([](Form& form) {
                             EXPECT_EQ(form.text(kCategoryField), "Spese società");
                             EXPECT_EQ(form.control(kCategoryField).current, 8);
                             EXPECT_EQ(form.text(kNoteField), "Caffè è già pagato");
                             EXPECT_EQ(form.control(kNoteField).items.all(),
                                       std::vector<std::string>{"Caffè è già pagato"});
                         })
                         .press(201)));
}

// Another account window repainting its balance while the form is up selects its own table;
// the movement still goes to the account it was entered for.
TEST_F(MovementEntry, AnotherTableSelectedWhileTheFormIsUpGetsNothing) {
    zup::support::WorkArea& first = account();
    const std::string firstBase = base_;
    openAccount("ALTRO");
    const int other = zup::support::currentAreaNumber();
    port_.playForm(FormScript()
                       .type(kAmountField, "5")
                       .inspect([&](Form&) { zup::support::SELECT(other); })
                       .press(201));
    ASSERT_TRUE(MOVIMENTO(first, true, firstBase));
    EXPECT_EQ(zup::support::area(other).lastRec(), 0u);
    EXPECT_EQ(first.lastRec(), 1u);
}

}  // namespace
