/*
 * Tests of the import review dialog, each built over an ImportPlan that the dialog edits in place.
 * Ticking rows, changing categories and adding rules go straight into the plan and the totals
 * label. Questions and messages go through a ScriptedPort, which scripts the answers and records
 * what was said. Modal forms are driven by queuing a callback before the blocking call that opens
 * them. The last test checks that, while a StatementFolderPort exists, open-file requests start in
 * the folder of the last statement picked.
 */
#include "statements/import_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>

#include "app/statement_folder_port.h"
#include "statements/grid_statement.h"
#include "statements/rule_dialog.h"
#include "statements/statement_folder.h"
#include "testing/scratch_folders.h"
#include "testing/scripted_port.h"

namespace zup::statements {
namespace {

using support::Amount;
using support::Date;
using testing::ScriptedPort;

// Dereferences the optional from fromYmd without a check, so callers pass only real dates.
Date day(int y, int m, int d) {
    return *Date::fromYmd(y, m, d);
}

// Each category has a name, a count of business days the value date moves from the booking day,
// and a side: DARE for money out, AVERE for money in. The 3 is what moves the value date in the
// first test.
const std::vector<movements::Category> kCategories = {{"Altre uscite", 0, "DARE"},
                                                      {"Altre entrate", 0, "AVERE"},
                                                      {"Assegno bancario versato", 3, "AVERE"}};

// Every row is booked on Friday 9 January 2026, and negative cents are money out, so -65000 is an
// outgoing 650,00.
StatementRow bookedRow(int cents, const char* description) {
    StatementRow row;
    row.booking = day(2026, 1, 9);
    row.amount = Amount::fromCents(cents);
    row.description = description;
    return row;
}

// Rows 0 and 1 are new, and the third is a pending copy of the rent, which the plan discards. The
// empty arguments are rules, import memory and account movements, so nothing is already imported
// or a duplicate.
ImportPlan samplePlan() {
    Statement statement;
    statement.layout = "UniCredit";
    const StatementRow rent = bookedRow(-65000, "AFFITTO");
    StatementRow pending = rent;
    pending.kind = RowKind::Pending;
    statement.rows = {rent, bookedRow(30000, "VERSAMENTO ASSEGNO"), pending};
    return ImportPlan(statement, kCategories, {}, {}, {});
}

// Stands for the callback that keeps a rule: returning true lets addRule apply the rule to the
// plan.
bool keepsEveryRule(const CategoryRule&) {
    return true;
}

// Runs `act` on the modal window that `open` brings up, once it is up.
void onModal(const std::function<void(QWidget*)>& act, const std::function<void()>& open) {
    // The zero-delay timer fires only when an event loop runs, which happens inside the modal's
    // own loop once open() blocks, so it must be queued before open(). A failing ASSERT returns
    // only from the lambda, not from the test.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
    open();
}

TEST(ImportDialog, ChoicesAndCategoriesChangeThePlanAndTheTotals) {
    ImportPlan plan = samplePlan();
    // The current balance is 1.000,00, and the resulting balance adds chosen money in and takes
    // away chosen money out: 1000 + 300 - 650 = 650. The pending row is not counted among the two
    // chosen.
    ImportDialog dialog(plan, Amount::fromCents(100000), keepsEveryRule);
    QTableWidget& table = *dialog.table();
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(dialog.totals()->text(),
              "Righe scelte: 2    Entrate: 300,00    Uscite: 650,00    Saldo attuale: 1.000,00"
              "    Saldo risultante: 650,00");
    // A pending row shows why and cannot be chosen.
    EXPECT_EQ(table.item(2, ImportDialog::kStatus)->text(), "scartato");
    EXPECT_EQ(table.item(2, ImportDialog::kReason)->text(), "non contabilizzato");
    EXPECT_FALSE(table.item(2, ImportDialog::kChosen)->flags() & Qt::ItemIsUserCheckable);

    // Unchecking row 0 writes straight through to the plan and recomputes the totals: 1000 + 300 =
    // 1.300,00.
    table.item(0, ImportDialog::kChosen)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(plan.rows()[0].chosen);
    EXPECT_EQ(dialog.totals()->text(),
              "Righe scelte: 1    Entrate: 300,00    Uscite: 0,00    Saldo attuale: 1.000,00"
              "    Saldo risultante: 1.300,00");

    // Friday 9 plus three business days, Saturday counting.
    table.item(1, ImportDialog::kCategory)->setText("Assegno bancario versato");
    EXPECT_EQ(plan.rows()[1].category, "Assegno bancario versato");
    // Saturday 10, Monday 12 and Tuesday 13, with Sunday skipped. The row has no bank value date,
    // so the category's count decides it.
    EXPECT_EQ(table.item(1, ImportDialog::kValueDate)->text(), "13/01/2026");
}

TEST(ImportDialog, RuleFromARowIsKeptAndAppliedToTheRowsItFits) {
    ImportPlan plan = samplePlan();
    std::vector<CategoryRule> kept;
    bool keeps = false;
    // The callback records every rule offered and returns `keeps`, so the same dialog can first
    // refuse a rule and then keep it.
    ImportDialog dialog(plan, Amount(), [&](const CategoryRule& rule) {
        kept.push_back(rule);
        return keeps;
    });
    dialog.table()->item(1, ImportDialog::kCategory)->setText("Assegno bancario versato");
    // ruleFrom trims the text and collapses its blanks. It takes Contains, the side from the sign
    // of row 1 (money in) and the category that row now has.
    const CategoryRule rule = dialog.ruleFrom(1, "  versamento   assegno ");
    EXPECT_EQ(rule, (CategoryRule{CategoryRule::Match::Contains, CategoryRule::Sign::In,
                                  "versamento assegno", "Assegno bancario versato"}));
    // A rule that could not be kept changes nothing.
    const CategoryRule rent{CategoryRule::Match::Contains, CategoryRule::Sign::Out, "affitto",
                            "Altre entrate"};
    // Offered with keeps false, the rule still reaches the callback, but the rent row keeps its
    // default outgoing category.
    dialog.addRule(rent);
    EXPECT_EQ(plan.rows()[0].category, "Altre uscite");
    keeps = true;
    // This time the rule is kept and applied: "AFFITTO" contains "affitto" whatever the case, and
    // row 0 is money out, so both the plan and the table cell change.
    dialog.addRule(rent);
    // Two, because the refused offer reached the callback too.
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(plan.rows()[0].category, "Altre entrate");
    EXPECT_EQ(dialog.table()->item(0, ImportDialog::kCategory)->text(), "Altre entrate");
}

TEST(ImportDialog, RuleButtonOpensTheRulesFormWhereItsCategoryIsChosen) {
    ImportPlan plan = samplePlan();
    std::vector<CategoryRule> kept;
    ImportDialog dialog(plan, Amount(), [&](const CategoryRule& rule) {
        kept.push_back(rule);
        return true;
    });
    // The cursor is on the note column, and the rule button works from the current row whatever
    // the column.
    dialog.table()->setCurrentCell(1, ImportDialog::kNote);
    onModal(
        [](QWidget* modal) {
            auto* form = qobject_cast<RuleDialog*>(modal);
            ASSERT_NE(form, nullptr);
            // The row's description, side and category to start from.
            EXPECT_EQ(form->text()->text(), "VERSAMENTO ASSEGNO");
            EXPECT_EQ(form->sign()->currentText(), "in entrata");
            EXPECT_EQ(form->category()->currentText(), "Altre entrate");
            form->text()->setText("versamento");
            form->category()->setCurrentText("Assegno bancario versato");
            // Accepting the form hands the edited rule to the keeper callback and applies it
            // before click() returns.
            form->accept();
        },
        [&] { dialog.ruleButton()->click(); });
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], (CategoryRule{CategoryRule::Match::Contains, CategoryRule::Sign::In,
                                     "versamento", "Assegno bancario versato"}));
    EXPECT_EQ(plan.rows()[1].category, "Assegno bancario versato");
}

TEST(ImportDialog, EscapeWithNothingChangedWritesNothingWithoutAsking) {
    // Constructing the port makes it the user port, as the FolderPort test below checks, so any
    // question the dialog asked would be recorded here.
    ScriptedPort port;
    ImportPlan plan = samplePlan();
    ImportDialog dialog(plan, Amount(), keepsEveryRule);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // No message was recorded, so leaving with nothing changed never asks.
    EXPECT_TRUE(port.messages().empty());
}

TEST(ImportDialog, LeavingAfterAChangeAsksFirst) {
    const struct {
        const char* way;
        std::function<void(ImportDialog&)> leave;
    } ways[] = {
        {"Esc", [](ImportDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](ImportDialog& d) { d.close(); }},
        {"Annulla",
         [](ImportDialog& d) {
             // Finds the button by its text, ampersand mnemonic included.
             for (QPushButton* button : d.findChildren<QPushButton*>())
                 if (button->text() == "&Annulla") button->click();
         }},
    };
    for (const auto& way : ways) {
        // A fresh port, plan and dialog for each way, so one way's answers and changes cannot leak
        // into the next.
        ScriptedPort port;
        ImportPlan plan = samplePlan();
        ImportDialog dialog(plan, Amount(), keepsEveryRule);
        dialog.show();
        // This change is what makes leaving ask first.
        dialog.table()->item(0, ImportDialog::kChosen)->setCheckState(Qt::Unchecked);
        // Scripts the reply to the next question with this text: refusing keeps the dialog open,
        // and agreeing lets it close as rejected.
        port.answer(false, "Annullo le modifiche?");
        way.leave(dialog);
        EXPECT_TRUE(dialog.isVisible()) << way.way;
        port.answer(true, "Annullo le modifiche?");
        way.leave(dialog);
        EXPECT_FALSE(dialog.isVisible()) << way.way;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << way.way;
    }
}

TEST(ImportDialog, F2AndEnterChangeTheCategoryOfTheRowUnderTheCursor) {
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return}) {
        ImportPlan plan = samplePlan();
        ImportDialog dialog(plan, Amount(), keepsEveryRule);
        dialog.show();
        QTableWidget& table = *dialog.table();
        table.setFocus();
        // The cursor starts on the status column, and the key opens the category editor of the
        // same row.
        table.setCurrentCell(1, ImportDialog::kStatus);
        QTest::keyClick(&table, key);
        // The editor is a combo box set as the index widget of the category cell; null means no
        // editor was opened.
        auto* list = qobject_cast<QComboBox*>(
            table.indexWidget(table.model()->index(1, ImportDialog::kCategory)));
        ASSERT_NE(list, nullptr) << key;
        list->setCurrentText("Assegno bancario versato");
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();  // the list's choice is taken after the key
        EXPECT_EQ(plan.rows()[1].category, "Assegno bancario versato") << key;
        // Enter in the table never imports.
        EXPECT_TRUE(dialog.isVisible()) << key;
        // Still visible with result 0: the Enter went to the editor, not to the dialog's accept.
        EXPECT_EQ(dialog.result(), 0) << key;
    }
}

TEST(ImportDialog, ACategoryOfTheOtherSideIsMarkedAndSaidOnce) {
    ScriptedPort port;
    Statement statement;
    // Both rows are money out and start with an outgoing category, so neither carries a marker
    // yet.
    statement.rows = {bookedRow(-65000, "AFFITTO"), bookedRow(-1200, "CANONE")};
    ImportPlan plan(statement, kCategories, {}, {}, {});
    ImportDialog dialog(plan, Amount(), keepsEveryRule);
    QTableWidget& table = *dialog.table();
    EXPECT_TRUE(table.item(0, ImportDialog::kCategory)->icon().isNull());

    // An incoming category on an outgoing row says one message and gives the cell an icon and a
    // tooltip.
    table.item(0, ImportDialog::kCategory)->setText("Altre entrate");
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_EQ(port.messages()[0],
              "La causale \"Altre entrate\" è di entrata, ma la riga è un'uscita di 650,00.\r\nLa "
              "riga resta con il suo importo: controllare la causale.");
    EXPECT_FALSE(table.item(0, ImportDialog::kCategory)->icon().isNull());
    EXPECT_FALSE(table.item(0, ImportDialog::kCategory)->toolTip().isEmpty());
    // Once is enough: the second row is only marked.
    table.item(1, ImportDialog::kCategory)->setText("Assegno bancario versato");
    EXPECT_EQ(port.messages().size(), 1u);
    EXPECT_FALSE(table.item(1, ImportDialog::kCategory)->icon().isNull());
    // Back on an outgoing category, the icon goes away.
    table.item(0, ImportDialog::kCategory)->setText("Altre uscite");
    EXPECT_TRUE(table.item(0, ImportDialog::kCategory)->icon().isNull());
}

TEST(ImportDialog, SelectAllAndNoneLeaveOutTheRowsImportedBefore) {
    Statement statement;
    const StatementRow before = bookedRow(-500, "IMPORTATA");
    statement.rows = {bookedRow(-65000, "AFFITTO"), before, bookedRow(-1200, "CANONE")};
    // Booked on 2 February, the day before an account movement of the same -12,00 that no import
    // remembers, which makes the row a probable duplicate.
    statement.rows[2].booking = day(2026, 2, 2);
    StatementRow balance = bookedRow(100000, "SALDO FINALE");
    balance.kind = RowKind::Balance;
    statement.rows.push_back(balance);
    ImportMemory memory;
    // Remembering the key of `before` at position 1, with its day and amount, is what marks row 1
    // already imported.
    memory.remember(rowKey(before, 1), before.booking, before.amount);
    ImportPlan plan(statement, kCategories, {}, memory,
                    {{day(2026, 2, 3), Amount::fromCents(-1200), {}, {}}});
    ASSERT_EQ(plan.rows()[1].status, RowStatus::AlreadyImported);
    ASSERT_EQ(plan.rows()[2].status, RowStatus::ProbableDuplicate);
    ImportDialog dialog(plan, Amount(), keepsEveryRule);
    const auto checked = [&] {
        std::vector<bool> boxes;
        for (int r = 0; r < 4; ++r)
            boxes.push_back(dialog.table()->item(r, ImportDialog::kChosen)->checkState() ==
                            Qt::Checked);
        return boxes;
    };
    // Choosing all ticks the new row and the probable duplicate. It leaves out the already
    // imported row and the discarded balance row.
    dialog.chooseAll(true);
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(plan.chosenCount(), 2u);
    // Choosing none clears every box, and the plan's count follows.
    dialog.chooseAll(false);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(plan.chosenCount(), 0u);
}

TEST(ImportDialog, EveryDiscardedRowShowsWhatTheFileSaysAndWhy) {
    const struct {
        RowKind kind;
        const char* currency;
        const char* problem;
        const char* amount;  // as shown
        const char* reason;
    } cases[] = {
        {RowKind::Pending, "", "", "-12,00", "non contabilizzato"},
        {RowKind::Balance, "", "", "-12,00", "saldo"},
        {RowKind::Total, "", "", "-12,00", "totale"},
        {RowKind::ZeroAmount, "", "", "0,00", "importo zero"},
        {RowKind::OtherCurrency, "USD", "", "-12,00 USD", "in altra valuta (USD)"},
        {RowKind::Unreadable, "", "importo non leggibile: 12,3,4", "",
         "importo non leggibile: 12,3,4"},
        {RowKind::Balance, "", "", "", "saldo"},  // no figure given: not shown as 0,00
    };
    Statement statement;
    for (const auto& c : cases) {
        // Rows shown empty or as zero carry 0 cents, and the others carry -12,00. The balance row
        // with no figure is shown empty, while the zero-amount row shows 0,00.
        StatementRow row = bookedRow(c.kind == RowKind::ZeroAmount || !*c.amount ? 0 : -1200, "");
        row.kind = c.kind;
        row.currency = c.currency;
        row.problem = c.problem;
        // The raw line of the file; the note column shows it with the tab turned into a blank.
        row.text = "09/01/2026;12,3,4;RIGA\tDEL FILE";
        statement.rows.push_back(row);
    }
    ImportPlan plan(statement, kCategories, {}, {}, {});
    ImportDialog dialog(plan, Amount(), keepsEveryRule);
    const QTableWidget& table = *dialog.table();
    ASSERT_EQ(table.rowCount(), static_cast<int>(std::size(cases)));
    for (int r = 0; r < table.rowCount(); ++r) {
        const auto& c = cases[r];
        EXPECT_EQ(table.item(r, ImportDialog::kStatus)->text(), "scartato") << c.reason;
        EXPECT_EQ(table.item(r, ImportDialog::kReason)->text(), c.reason);
        // A row in another currency shows the currency after the figure, and an unreadable amount
        // shows nothing.
        EXPECT_EQ(table.item(r, ImportDialog::kAmount)->text(), c.amount) << c.reason;
        EXPECT_EQ(table.item(r, ImportDialog::kDate)->text(), "09/01/2026") << c.reason;
        EXPECT_EQ(table.item(r, ImportDialog::kNote)->text(), "09/01/2026;12,3,4;RIGA DEL FILE")
            << c.reason;
        // Discarded rows can neither be ticked nor have their category edited.
        EXPECT_FALSE(table.item(r, ImportDialog::kChosen)->flags() & Qt::ItemIsUserCheckable);
        EXPECT_FALSE(table.item(r, ImportDialog::kCategory)->flags() & Qt::ItemIsEditable);
    }
}

TEST(ImportDialog, TheStatementsCurrencyAndAnotherAccountAreSaidOverTheTable) {
    const struct {
        const char* currency;
        const char* warning;
        const char* notice;  // empty: hidden
    } cases[] = {
        {"", "", ""},
        {"EUR", "", ""},
        {"USD", "", "Valuta dell'estratto: USD"},
        {"CHF", "L'estratto conto è del conto CH93..., non di questo conto.",
         "Valuta dell'estratto: CHF\nL'estratto conto è del conto CH93..., non di questo conto."},
    };
    for (const auto& c : cases) {
        Statement statement;
        statement.currency = c.currency;
        statement.rows = {bookedRow(-65000, "AFFITTO")};
        ImportPlan plan(statement, kCategories, {}, {}, {});
        // An empty warning adds nothing, and any other warning becomes a second line under the
        // currency.
        plan.warnOtherAccount(c.warning);
        ImportDialog dialog(plan, Amount(), keepsEveryRule);
        dialog.show();
        // The notice is hidden when the statement gives no currency or EUR. It is shown for USD,
        // and for CHF together with the warning.
        EXPECT_EQ(dialog.notice()->isVisible(), *c.notice != '\0') << c.currency;
        EXPECT_EQ(dialog.notice()->text(), c.notice) << c.currency;
    }
}

// The heading names the statement and counts its rows in agreement with the number.
TEST(ImportDialog, TheHeadingCountsTheRowsAndNamesTheStatement) {
    const struct {
        const char* layout;
        std::size_t rows;
        const char* heading;
    } cases[] = {
        {"UniCredit", 1, "Estratto conto UniCredit: 1 riga. "},
        {"UniCredit", 2, "Estratto conto UniCredit: 2 righe. "},
        {kMappedLayoutName, 1, "Estratto conto con colonne impostate: 1 riga. "},
    };
    for (const auto& c : cases) {
        Statement statement;
        statement.layout = c.layout;
        // The count is what picks "riga" or "righe".
        statement.rows.assign(c.rows, bookedRow(-65000, "AFFITTO"));
        ImportPlan plan(statement, kCategories, {}, {}, {});
        ImportDialog dialog(plan, Amount(), keepsEveryRule);
        QStringList texts;
        // All labels are joined with '|' and searched, so the test holds whichever label carries
        // the heading.
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.join('|').contains(c.heading)) << texts.join('|').toStdString();
    }
}

TEST(ImportDialog, MappingsButtonIsOfferedWhenTheReviewCanShowThem) {
    ImportPlan plan = samplePlan();
    ImportDialog dialog(plan, Amount(), keepsEveryRule);
    dialog.show();
    // Hidden until offerMappings gives it a callback; isVisible needs the dialog shown first.
    EXPECT_FALSE(dialog.mappingsButton()->isVisible());
    int shown = 0;
    // The callback runs once for each click.
    dialog.offerMappings([&] { ++shown; });
    EXPECT_TRUE(dialog.mappingsButton()->isVisible());
    dialog.mappingsButton()->click();
    EXPECT_EQ(shown, 1);
}

// A port that records the folder each open dialog starts in.
class FolderPort : public ScriptedPort {
  public:
    // Records the folder each request starts in, then lets the scripted answer decide.
    std::optional<std::string> askOpenFileName(const support::FileDialogRequest& request) override {
        folders.push_back(request.initialFolder);
        return ScriptedPort::askOpenFileName(request);
    }
    std::vector<std::string> folders;
};

TEST(ImportDialog, TheStatementsFileDialogStartsInTheFolderOfTheLastOne) {
    // The bank folder is the one the picked file lives in, created so that it exists when it is
    // kept.
    const testing::ScratchFolders scratch("statement_folder");
    const std::filesystem::path bank = scratch.root() / "banca";
    std::filesystem::create_directories(bank);
    FolderPort port;
    support::FileDialogRequest request;
    // The folder a request starts in when no statement folder is kept.
    request.initialFolder = "/programma/";
    {
        // While this object lives, requests through support::userPort() start in the folder kept
        // for "UTENTE.USR". The first one, with none kept, starts in "/programma/".
        const app::StatementFolderPort folders("UTENTE.USR");
        // Picking a file keeps its folder, with a trailing slash, for the next requests.
        port.answerFile((bank / "gennaio.csv").string());
        EXPECT_EQ(support::userPort().askOpenFileName(request), (bank / "gennaio.csv").string());
        // Given up: the folder stays the one kept.
        port.answerFile(std::nullopt);
        support::userPort().askOpenFileName(request);
        port.answerFile(std::nullopt);
        support::userPort().askOpenFileName(request);
    }
    // Once the StatementFolderPort is gone, the user port is the FolderPort again.
    EXPECT_EQ(&support::userPort(), &port);
    // Three requests: the first in the given folder, the two after it in the bank folder.
    EXPECT_EQ(port.folders,
              (std::vector<std::string>{"/programma/", bank.string() + "/", bank.string() + "/"}));
    // A folder that is gone is not offered.
    std::filesystem::remove(bank);
    // statementFolder falls back to the given folder when the kept one no longer exists.
    EXPECT_EQ(statementFolder("UTENTE.USR", "/programma/"), "/programma/");
}

}  // namespace
}  // namespace zup::statements
