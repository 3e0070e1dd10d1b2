/*
 * Tests the account balance. computeBalance adds every live movement to the carried-over balance
 * from the account's settings, leaving out value dates after today when the ini file's "Saldo
 * valuta" setting asks for it. KeptBalance holds that figure between calls and must recompute
 * after any change it depends on. SALDO shows the figure on a read-only form that can print a
 * sheet. The fixture fixes today and the account's settings, and its destructor puts the clock and
 * SETPROW back so that tests do not see each other's state.
 */
#include "reports/balance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "accounts/base_path.h"
#include "reports/balance_form.h"
#include "reports/fake_print_platform.h"
#include "reports/page_grid.h"
#include "reports/sample_account.h"
#include "support/clock.h"
#include "support/forms/form.h"
#include "support/storage/work_areas.h"
#include "test_printers.h"
#include "testing/scripted_port.h"
#include "testing/small_parts.h"

namespace {

namespace fs = std::filesystem;
using namespace zup::reports;
using namespace zup::support;
using zup::testing::FakePrintPlatform;
using zup::testing::FormScript;
using zup::testing::ScriptedPort;

// Dereferenced without a check; the fixture and the print job test below both treat this day as
// today.
const Date kToday = *Date::fromYmd(2026, 3, 16);

// An open account of the year with a carried-over balance, and a program ini file beside it.
class Balance : public testing::Test {
  protected:
    Balance() {
        // Fixing the clock first makes every value-date comparison in these tests run against
        // kToday.
        setTodayForTesting(kToday);
        account.setSettings(Amount::fromCents(100000), "Banca Popolare di Sondrio",
                            "IT60X0542811101000000123456");
        base_ = account.base();
        // The ini file sits in the account's folder under a fixed name, and its path is handed
        // straight to computeBalance.
        ini_ = (account.folder() / "ZUP.INI").string();
    }
    ~Balance() override {
        setTodayForTesting(std::nullopt);
        SETPROW(0);
    }
    void setSettings(Amount carried, const std::string& bank, const std::string& iban) {
        account.setSettings(carried, bank, iban);
    }
    void valueDateSetting(const char* value) {
        // Opening the stream truncates the file, so each call leaves only this one setting, in
        // CRLF lines under [Parametri].
        std::ofstream(ini_) << "[Parametri]\r\nSaldo valuta=" << value << "\r\n";
    }
    void addMovement(std::int64_t cents, Date valueDate) {
        // Every movement is entered today and only its value date varies, so the value-date
        // setting alone decides what is counted.
        account.addMovement(kToday, cents, valueDate);
    }

    ScriptedPort port;
    zup::testing::SampleAccount account{"balance"};
    std::string base_;
    std::string ini_;
};

TEST_F(Balance, WithoutMovementsItIsTheCarriedOverBalance) {
    EXPECT_EQ(computeBalance(account.table(), base_, ini_), Amount::fromCents(100000));
}

TEST_F(Balance, ValueDatesCountOnlyInValueDateMode) {
    addMovement(-25050, kToday + -3);
    addMovement(5000, kToday);
    addMovement(20000, kToday + 2);  // entered today, value date two days ahead
    addMovement(-100, Date());       // no value date
    struct Case {
        const char* setting;
        std::int64_t cents;
    };
    // Only "Si" and "Si, sempre" leave out the movement whose value date is two days ahead, giving
    // 100000 - 25050 + 5000 - 100 = 79850. The lowercase and accented spellings count it like
    // "No", giving 99850. The undated movement counts in every case.
    for (const Case c :
         {Case{"No", 100000 - 25050 + 5000 + 20000 - 100}, Case{"Si", 100000 - 25050 + 5000 - 100},
          Case{"Si, sempre", 100000 - 25050 + 5000 - 100},
          Case{"si", 100000 - 25050 + 5000 + 20000 - 100},
          Case{"Sì", 100000 - 25050 + 5000 + 20000 - 100}}) {
        valueDateSetting(c.setting);
        EXPECT_EQ(computeBalance(account.table(), base_, ini_), Amount::fromCents(c.cents))
            << c.setting;
    }
    valueDateSetting("Si");
    // Once today reaches that value date, the same "Si" setting counts the 20000 again.
    setTodayForTesting(kToday + 2);
    EXPECT_EQ(computeBalance(account.table(), base_, ini_),
              Amount::fromCents(100000 - 25050 + 5000 + 20000 - 100));
}

TEST_F(Balance, TheCurrentRecordIsKept) {
    for (int i = 1; i <= 4; ++i)
        addMovement(i * 100, kToday);
    account.table().goTo(2);
    // 100 + 200 + 300 + 400 added to 100000 gives 101000. Afterwards the table must still stand on
    // record 2, and no message may have been shown.
    EXPECT_EQ(computeBalance(account.table(), base_, ini_), Amount::fromCents(101000));
    EXPECT_EQ(account.table().recno(), 2u);
    EXPECT_TRUE(port.messages().empty());
}

// A big table is summed in parts side by side: the figure is the sum of every live movement,
// value dates ahead of today left out when the setting says so, whichever part holds them.
TEST_F(Balance, ATableInPartsGivesTheSameFigure) {
    std::int64_t all = 100000, reached = 100000;
    for (int i = 0; i < 2000; ++i) {
        // Amounts run from -20000 to 29999 cents. Every thirteenth movement has no value date; the
        // rest fall between three days before today and three days after.
        const std::int64_t cents = (i * 7919) % 50000 - 20000;
        const Date valueDate = i % 13 == 0 ? Date() : kToday + (i % 7 - 3);
        addMovement(cents, valueDate);
        all += cents;
        // Undated movements count as reached, matching what the value-date test above shows for
        // "Si".
        reached += kToday < valueDate ? 0 : cents;
    }
    // Record 1500 is the movement with i = 1499: its amount is (1499 × 7919) % 50000 - 20000 = 581
    // cents. Its value date is 1499 % 7 - 3 = -2 days from today, so it is taken out of both
    // expected figures.
    account.table().goTo(1500);
    account.table().setDeleted(true);
    account.table().commit();
    const std::int64_t deleted = (1499 * 7919) % 50000 - 20000;
    const bool deletedReached = !(kToday < kToday + (1499 % 7 - 3));
    account.reopen();
    // With SmallParts in scope the table must report more than one part, so both sums below cross
    // part boundaries.
    const zup::testing::SmallParts parts;
    ASSERT_GT(account.table().passParts(), 1U);
    valueDateSetting("No");
    EXPECT_EQ(computeBalance(account.table(), base_, ini_), Amount::fromCents(all - deleted));
    valueDateSetting("Si");
    EXPECT_EQ(computeBalance(account.table(), base_, ini_),
              Amount::fromCents(reached - (deletedReached ? deleted : 0)));
}

// Written long ago as far as the clock can tell, so that a kept balance may rely on its stamp.
void age(const std::string& file) {
    // The stamp is set an hour behind the file clock's now, so any later write gives the file a
    // newer stamp.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// After every change the balance depends on, the kept figure is the full computation's.
TEST_F(Balance, TheKeptBalanceFollowsEveryChange) {
    // From 100000 - 25050 + 20000 + 700 = 95650, each step moves the figure: 96884, 91934, 91234,
    // -8761, -28761, then back to -8761. A kept value that failed to follow would trip EXPECT_NE.
    valueDateSetting("No");
    addMovement(-25050, kToday + -3);
    addMovement(20000, kToday + 2);
    addMovement(700, kToday);
    const std::string settings = zup::accounts::settingsFile(base_);
    const auto aged = [&] {
        age(settings);
        age(ini_);
    };
    aged();
    WorkArea& table = account.table();
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a movement added", [&] { addMovement(1234, kToday); }},
        {"an amount changed",
         [&] {
             table.goTo(1);
             table.setAmount("IMPORTO", Amount::fromCents(-30000));
             table.commit();
         }},
        {"a movement deleted",
         [&] {
             table.goTo(3);
             table.setDeleted(true);
             table.commit();
         }},
        {"the carried-over balance changed",
         [&] { setSettings(Amount::fromCents(5), "Banca Popolare di Sondrio", ""); }},
        {"counting by value date", [&] { valueDateSetting("Si"); }},
        {"the day a value date is reached", [&] { setTodayForTesting(kToday + 2); }},
    };
    // Each step reads the kept figure before and after its change; the two readings must differ,
    // and the later one must match a full computeBalance.
    KeptBalance kept;
    for (const Step& step : steps) {
        const std::optional<Amount> before = kept.get(table, base_, ini_);
        step.change();
        aged();
        const std::optional<Amount> after = kept.get(table, base_, ini_);
        EXPECT_NE(after, before) << step.name;
        EXPECT_EQ(after, computeBalance(table, base_, ini_)) << step.name;
    }
    EXPECT_TRUE(port.messages().empty());
}

// Between changes the figure is read, not computed: a write behind the table's back (which no
// process of ours makes) does not show until the table changes.
TEST_F(Balance, TheKeptBalanceIsNotComputedAgainWithoutAChange) {
    addMovement(700, kToday);
    age(zup::accounts::settingsFile(base_));
    KeptBalance kept;
    const std::optional<Amount> first = kept.get(account.table(), base_, ini_);
    {
        std::fstream file(account.table().tablePath(), std::ios::in | std::ios::out);
        // The last movement's IMPORTO: 104-byte records, the field at byte 9, the end mark.
        file.seekp(static_cast<std::streamoff>(fs::file_size(account.table().tablePath()) - 96));
        // The ten characters overwrite the amount in place, so the file's size does not change.
        file << "    900.00";
    }
    // Nothing has changed through the table, so the kept figure is returned as before, although
    // the file now holds a different amount.
    EXPECT_EQ(kept.get(account.table(), base_, ini_), first);
    addMovement(100, kToday);
    // Adding a movement is a change, so the figure is computed again and now takes in the 900.00
    // written directly into the file.
    EXPECT_EQ(kept.get(account.table(), base_, ini_), computeBalance(account.table(), base_, ini_));
}

TEST_F(Balance, UnreadableSettingsGiveNoValueAfterTheMessage) {
    addMovement(100, kToday);
    account.table().goTo(1);
    fs::remove(zup::accounts::settingsFile(base_));
    // Without the settings file, SALDO with true as its third argument returns no value. It shows
    // one message and no form, and leaves the table on record 1.
    EXPECT_EQ(SALDO(account.table(), base_, true), std::nullopt);
    EXPECT_EQ(port.messages().size(), 1u);  // the error handler's, and no form
    EXPECT_EQ(account.table().recno(), 1u);
}

TEST_F(Balance, AFigureWiderThanItsFieldStillClosesTheForm) {
    // 1234567800 cents is 12.345.678,00, wider than the balance field. Pressing confirm must still
    // close the form, and SALDO returns the full amount.
    setSettings(Amount::fromCents(1234567800), "Banca", "");
    port.playForm(FormScript().press(kConfirmButton));
    EXPECT_EQ(SALDO(account.table(), base_), Amount::fromCents(1234567800));
    EXPECT_TRUE(port.messages().empty());
}

TEST_F(Balance, FormShowsTheFigureReadOnlyAndPrintsTheSheet) {
    FakePrintPlatform platform;
    // The bank name's trailing spaces are dropped on the printed sheet, where it reads "Cassa
    // Rurale".
    setSettings(Amount::fromCents(-123456), "Cassa Rurale  ", "IT02L1234512345123456789012");
    bool shown = false;
    port.playForm(FormScript()
                      .inspect([&](Form& form) {
                          shown = true;
                          EXPECT_EQ(form.layout().caption, "Saldo movimenti");
                          EXPECT_EQ(form.control(kBalanceField).shown, "-1.234,56");
                          // Shown like any figure (not greyed), and still nobody edits it.
                          EXPECT_TRUE(form.control(kBalanceField).enabled);
                      })
                      .inspect([](Form& form) {
                          FormControl& figure = form.control(kBalanceField);
                          // userEdit is refused on the figure, which keeps its text and leaves the
                          // form unmodified.
                          EXPECT_FALSE(form.userEdit(figure, "5"));
                          EXPECT_EQ(figure.shown, "-1.234,56");
                          EXPECT_FALSE(form.modified);
                      })
                      .press(kPrintButton)
                      .inspect([](Form& form) { EXPECT_TRUE(form.isOpen()); })
                      .press(kConfirmButton));
    // Printing leaves the form open; only confirm closes it, after which SALDO returns the
    // carried-over figure.
    EXPECT_EQ(SALDO(account.table(), base_), Amount::fromCents(-123456));
    EXPECT_TRUE(shown);
    ASSERT_EQ(platform.previews.size(), 1u);
    ASSERT_EQ(platform.previews[0].size(), 1u);
    std::vector<std::tuple<int, int, std::string>> lines;  // row, column, text
    for (const TextItem& text : platform.previews[0][0].texts())
        lines.emplace_back(text.y / 100, text.x / 60 - kDefaultLeftMargin, text.text);
    EXPECT_EQ(lines,
              (std::vector<std::tuple<int, int, std::string>>{{3, 0, "Data: 16/03/2026"},
                                                              {4, 0, "Banca:"},
                                                              {4, 5, "Cassa Rurale"},
                                                              {5, 0, "IBAN:"},
                                                              {5, 5, "IT02L1234512345123456789012"},
                                                              {7, 0, "Saldo attuale: -1.234,56"}}));
    EXPECT_EQ(platform.previews[0][0].texts()[0].font.family, "Arial");
    // Printing the sheet leaves SETPROW back at 0.
    EXPECT_EQ(SETPROW(), 0);
}

}  // namespace

namespace {

TEST(PrintJobRecord, TheJobGoesBackToTheRecordItStartedOn) {
    ScriptedPort port;
    FakePrintPlatform platform;
    zup::testing::SampleAccount account("job-record");
    for (int i = 1; i <= 3; ++i)
        account.addMovement(kToday, i, kToday);
    account.table().goTo(2);
    // The job is created on record 2, and the table is moved to record 3 before End, which must
    // bring it back to 2.
    TPrinter job("Registro", true);
    account.table().goTo(3);  // a report walks the table
    job.End();
    EXPECT_EQ(account.table().recno(), 2u);
}

}  // namespace
