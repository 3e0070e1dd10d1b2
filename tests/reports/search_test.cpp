/*
 * Tests the movement search from its condition to its dialogs: which records each criterion keeps,
 * the fixed-width result text with its total, how a search leaves the table's record, order and
 * view, and how the criteria form, the result form and the landscape printout follow one another.
 * Each test starts from the fixture, which sets today and the program and session folders to the
 * account's own folder, writes a small category table and adds seven movements, the seventh
 * deleted. Form scripts are queued on the scripted port before the command runs, and the port's
 * messages and shown forms are checked afterwards.
 */
#include "reports/search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "accounts/base_path.h"
#include "movements/category_source.h"
#include "reports/fake_print_platform.h"
#include "reports/page_grid.h"
#include "reports/sample_account.h"
#include "reports/search_form.h"
#include "reports/search_text.h"
#include "support/clock.h"
#include "support/forms/form.h"
#include "support/program.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "testing/scripted_port.h"

namespace {

namespace fs = std::filesystem;
using namespace zup::reports;
using namespace zup::support;
using zup::testing::FakePrintPlatform;
using zup::testing::FormScript;
using zup::testing::ScriptedPort;

// A fixed today, so that the printed header reads "Data: 16/03/2026".
const Date kToday = *Date::fromYmd(2026, 3, 16);

// Dereferences the optional from fromYmd, so it is only called with days that exist in March.
Date march(int day) {
    return *Date::fromYmd(2026, 3, day);
}

// Records how a command held the window's drawing back, and whether the view was already set
// when drawing came back.
class WatchedWindow : public DrawnWindow {
  public:
    // Keeps the area so that each resume records whether a view was on the table at that moment.
    explicit WatchedWindow(const WorkArea& area) : area_(area) {}
    void suspendDrawing() override { events.push_back("suspend"); }
    void resumeDrawing() override {
        events.push_back(hasView(area_) ? "resume with view" : "resume without view");
    }
    std::vector<std::string> events;

  private:
    const WorkArea& area_;
};

class Search : public testing::Test {
  protected:
    // Today and the folders are set before the category table and the settings are written.
    Search() {
        setTodayForTesting(kToday);
        setProgramFolder(account.folder().string());
        setSessionFolder(account.folder().string() + "/");
        zup::movements::writeCategoryTable(categoryTableFile(),
                                           {{"Prelievo bancomat", 0, "DARE"},
                                            {"Prelievo bancomat estero", 0, "DARE"},
                                            {"Assegno emesso", 0, "DARE"}});
        account.setSettings(Amount(), "Banca d'Alba", "IT60X0542811101000000123456");
        // Records are numbered in the order they are added, but the table's order lists them by
        // date, ties by record number. A plain walk therefore gives 2, 1, 3, 4, 5, 6, with the
        // deleted 7 left out.
        add(march(2), -5000, march(2), "Prelievo bancomat", "", "spesa SUPERMERCATO");  // 1
        add(march(1), 200000, march(1), "Accredito stipendio", "", "Stipendio marzo");  // 2
        add(march(5), -123450, march(5), "Assegno emesso", "0001234", "Affitto");       // 3
        // Its value date differs from its date, its category is in upper case and its note is
        // empty, so value-date, case and blank-note cases can tell it apart.
        add(march(5), -2000, march(9), "PRELIEVO BANCOMAT", "", "");                    // 4
        // A zero amount leaves the amount column of its result line blank.
        add(march(10), 0, march(12), "Rimborso", "", "rimborso spesa");                 // 5
        // A non-ASCII note, for the case-insensitive match of UTF-8 text.
        add(march(11), -700, march(11), "Prelievo bancomat estero", "", "Più caffè");   // 6
        add(march(3), -100, march(3), "Prelievo bancomat", "", "spesa cancellata");     // 7
        // Record 7 is deleted, so no criterion ever selects it, even when its date or note would
        // match.
        table().goTo(7);
        table().setDeleted(true);
        table().commit();
    }
    // Today goes back to the real clock so later tests are unaffected.
    ~Search() override {
        setTodayForTesting(std::nullopt);
        SETPROW(0);
    }
    void add(Date date, std::int64_t cents, Date valueDate, const std::string& category,
             const std::string& cheque, const std::string& note) {
        account.addMovement(date, cents, valueDate, category, cheque, note);
    }
    WorkArea& table() const { return account.table(); }
    // The records the view of the criteria holds, in its order.
    std::vector<std::uint32_t> selected(const SearchCriteria& criteria) {
        std::vector<std::uint32_t> records;
        // The view is cleared after the walk, so each case of a loop starts from a table without
        // one.
        DBSETVIEW(table(), searchCondition(criteria, table()));
        for (table().goTop(); !table().eof(); table().skip())
            records.push_back(table().recno());
        DBCLEARVIEW(table());
        return records;
    }
    std::vector<std::uint32_t> walk() {
        std::vector<std::uint32_t> records;
        for (table().goTop(); !table().eof(); table().skip())
            records.push_back(table().recno());
        return records;
    }

    ScriptedPort port;
    zup::testing::KeptFolders folders;
    zup::testing::SampleAccount account{"search"};
};

TEST_F(Search, EachCriterionSelectsWhatItSays) {
    struct Case {
        const char* name;
        SearchCriteria criteria;
        std::vector<std::uint32_t> records;
    };
    // Worked dates: from March 2 to March 5 keeps 1 (the 2nd) and 3 and 4 (the 5th), but not the
    // deleted 7 of the 3rd. A category must match in full, trailing blanks and case aside, so
    // "Prelievo" keeps none. A note matches anywhere in the text, so " spesa" finds only "rimborso
    // spesa", and an all-blank note counts as no criterion.
    const Case cases[] = {
        {"no criterion", {}, {2, 1, 3, 4, 5, 6}},
        {"dates, both ends included", {.from = march(2), .to = march(5)}, {1, 3, 4}},
        {"from later than to", {.from = march(5), .to = march(2)}, {}},
        {"from only", {.from = march(10)}, {5, 6}},
        {"value dates, both ends included", {.valueFrom = march(9), .valueTo = march(11)}, {4, 6}},
        {"category in full, case aside", {.category = "prelievo bancomat        "}, {1, 4}},
        {"category nobody has", {.category = "Prelievo"}, {}},
        {"note anywhere, case aside", {.note = "supermercato"}, {1}},
        {"note with trailing blanks", {.note = "MARZO                         "}, {2}},
        {"note with a leading blank", {.note = " spesa"}, {5}},
        {"note without it", {.note = "spesa"}, {1, 5}},
        {"accented note, case aside", {.note = "PIÙ CAFFÈ"}, {6}},
        {"blank note", {.note = std::string(40, ' ')}, {2, 1, 3, 4, 5, 6}},
        {"every criterion at once",
         {.from = march(1),
          .to = march(31),
          .valueFrom = march(1),
          .valueTo = march(31),
          .category = "Prelievo bancomat",
          .note = "Spesa"},
         {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selected(c.criteria), c.records) << c.name;
}

TEST_F(Search, TheResultTextHasItsColumnsAndTotal) {
    const auto result =
        searchMovements(table(), account.base(), {.from = march(2), .to = march(10)});
    ASSERT_TRUE(result);
    const std::string rule(120, '-');
    const std::string blanks40(40, ' ');
    // Each line ends in CRLF. Amounts use a dot for thousands, a comma for decimals and a trailing
    // minus. The total -50,00 - 1.234,50 - 20,00 + 0 gives "1.304,50-", and the zero of record 5
    // shows as blanks.
    EXPECT_EQ(result->text, std::string(kSearchHeading) + "\r\n" + rule + "\r\n" +
                                "02/03/2026         50,00-  Prelievo bancomat          02/03/2026"
                                "                spesa SUPERMERCATO                      \r\n"
                                "05/03/2026      1.234,50-  Assegno emesso             05/03/2026"
                                "  0001234       Affitto                                 \r\n"
                                "05/03/2026         20,00-  PRELIEVO BANCOMAT          09/03/2026"
                                "                " +
                                blanks40 +
                                "\r\n"
                                "10/03/2026                 Rimborso                   12/03/2026"
                                "                rimborso spesa                          \r\n" +
                                rule + "\r\n" + "TOTALE:         1.304,50-");
    EXPECT_EQ(result->count, 4u);
    EXPECT_EQ(result->bank, "Banca d'Alba");
    EXPECT_EQ(result->iban, "IT60X0542811101000000123456");
}

// Another program may leave a date empty: it is before every date, and its column is blank.
TEST_F(Search, AnEmptyDateIsBeforeEveryDateAndShowsBlank) {
    // Becomes record 8, and its empty date sorts before March 1, so "to March 1" lists it ahead of
    // 2.
    add(Date(), -300, march(4), "Rimborso", "", "senza data");
    EXPECT_EQ(selected({.to = march(1)}), (std::vector<std::uint32_t>{8, 2}));
    EXPECT_EQ(selected({.from = march(1), .note = "senza data"}), std::vector<std::uint32_t>{});
    const auto result = searchMovements(table(), account.base(), {.note = "senza data"});
    ASSERT_TRUE(result);
    // Skips the heading and the rule, each kSearchWidth characters plus CRLF, to reach the first
    // movement line.
    const std::string line = result->text.substr(2 * (kSearchWidth + 2), kSearchWidth);
    EXPECT_EQ(line.substr(0, 40), std::string(10, ' ') + "          3,00-  Rimborso     ");
}

TEST_F(Search, NothingSelectedShowsTheHeadingRulesAndABlankTotal) {
    const auto result =
        searchMovements(table(), account.base(), {.from = march(5), .to = march(2)});
    ASSERT_TRUE(result);
    const std::string rule(120, '-');
    // With nothing selected the two rules touch, and the total's figure is 14 blanks instead of
    // 0,00.
    EXPECT_EQ(result->text, std::string(kSearchHeading) + "\r\n" + rule + "\r\n" + rule +
                                "\r\nTOTALE:    " + std::string(14, ' '));
    EXPECT_EQ(result->count, 0u);
}

TEST_F(Search, TheTableKeepsItsOrderAndRecordAndTheWindowDrawsOnlyWithoutTheView) {
    const int order = table().controllingOrder();
    ASSERT_GT(order, 0);
    const std::vector<std::uint32_t> listed = walk();
    table().goTo(3);
    // As in an area that never had a view: nothing remembered to go back to.
    rememberedOrder(table().number()) = std::nullopt;
    WatchedWindow window(table());
    ASSERT_TRUE(searchMovements(table(), account.base(), {.note = "spesa"}, &window));
    EXPECT_EQ(window.events, (std::vector<std::string>{"suspend", "resume with view"}));
    EXPECT_EQ(table().recno(), 3u);
    EXPECT_EQ(table().controllingOrder(), order);
    // The search takes its own view off, so a plain walk sees every undeleted record again in the
    // same order.
    EXPECT_FALSE(hasView(table()));
    EXPECT_EQ(walk(), listed);
    EXPECT_TRUE(port.messages().empty());
}

TEST_F(Search, AViewLeftOnTheTableIsClearedFirst) {
    const std::vector<std::uint32_t> listed = walk();
    // A view that hides every record: the count of 6 shows that the search cleared it before
    // applying its own.
    DBSETVIEW(table(), [](const RecordView&) { return false; });
    const auto result = searchMovements(table(), account.base(), {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->count, 6u);
    EXPECT_FALSE(hasView(table()));
    EXPECT_EQ(walk(), listed);
}

TEST_F(Search, UnreadableSettingsGiveNoResultAndKeepTheRecord) {
    const std::vector<std::uint32_t> listed = walk();
    table().goTo(2);
    // Without the settings file no bank or IBAN can be read, so the search gives no result.
    fs::remove(zup::accounts::settingsFile(account.base()));
    WatchedWindow window(table());
    RICERCA2(table(), account.base(), {}, &window);
    // The only message is the error handler's, and no result form is shown.
    EXPECT_EQ(port.messages().size(), 1u);  // the error handler's, and no result form
    EXPECT_TRUE(port.formsShown().empty());
    EXPECT_EQ(window.events, (std::vector<std::string>{"suspend", "resume without view"}));
    EXPECT_EQ(table().recno(), 2u);
    EXPECT_EQ(walk(), listed);
}

// The texts of each previewed page, with the grid row they stand on.
std::vector<std::vector<std::pair<int, std::string>>> pageRows(
    const std::vector<RecordedPage>& pages, int pageHeight) {
    std::vector<std::vector<std::pair<int, std::string>>> rows;
    for (const RecordedPage& page : pages) {
        rows.emplace_back();
        for (const TextItem& text : page.texts())
            rows.back().emplace_back(static_cast<int>(std::lround(text.y * 66.0 / pageHeight)),
                                     text.text);
    }
    return rows;
}

// The printer set-up as each preview found it.
class OrientationWatch : public FakePrintPlatform {
  public:
    void preview(TPrinter& job) override {
        // Records the orientation as the preview finds it, before the fake platform handles the
        // job.
        landscapeInPreview.push_back(landscape);
        FakePrintPlatform::preview(job);
    }
    std::vector<bool> landscapeInPreview;
};

TEST_F(Search, TheDialogsAskShowAndPrintInLandscape) {
    OrientationWatch platform;
    platform.landscape = true;  // the user chose landscape before; portrait comes back anyway
    // Sixty more movements of March 20. With the four undeleted ones from March 4 on (3, 4, 5 and
    // 6) the result holds 64, as its caption shows.
    for (int day = 1; day <= 60; ++day)
        add(march(20), -100, march(20), "Pagamento POS", "", "scontrino " + std::to_string(day));
    // The current record, which must still be 4 after the search, the result form and the
    // printing.
    table().goTo(4);
    port.playForm(FormScript()
                      .inspect([](Form& form) {
                          EXPECT_EQ(form.layout().caption, "Ricerca movimenti");
                          // Nothing chosen, and an empty note of the field's width.
                          EXPECT_EQ(form.text(kCategoryListField), "");
                          EXPECT_EQ(form.text(kNoteTextField), std::string(40, ' '));
                      })
                      .type(kDateFromField, "04/03/2026")
                      .type(kNoteTextField, "   ")
                      .press(kConfirmButton));
    std::string shown;
    port.playForm(FormScript()
                      .inspect([&](Form& form) {
                          EXPECT_EQ(form.layout().caption, "Ricerca movimenti [64]");
                          shown = form.text(kResultTextField);
                      })
                      .press(kResultPrintButton)
                      .inspect([](Form& form) { EXPECT_TRUE(form.isOpen()); })
                      .press(kConfirmButton));
    RICERCA(table(), account.base());
    EXPECT_EQ(port.formsShown(), (std::vector<std::string>{"RICERCA", "RICERCA2"}));
    // A direct search with the same from date gives the same text, which confirms that the blank
    // note was ignored.
    EXPECT_EQ(shown, searchMovements(table(), account.base(), {.from = march(4)})->text);
    EXPECT_EQ(table().recno(), 4u);

    ASSERT_EQ(platform.previews.size(), 1u);
    EXPECT_EQ(platform.landscapeInPreview, std::vector<bool>{true});
    // The preview ran in landscape, and portrait was set again afterwards even though landscape
    // was the user's earlier choice.
    EXPECT_FALSE(platform.landscape);
    const auto pages = pageRows(platform.previews[0], 4800);  // landscape: 4800 high
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<std::pair<int, std::string>> header = {
        {3, "MOVIMENTI"},
        {5, "Data: 16/03/2026"},
        {7, "Banca: Banca d'Alba"},
        {8, "IBAN:  IT60X0542811101000000123456"},
        {10, std::string(kSearchHeading)},
        {11, std::string(120, '-')}};
    // Every page repeats the header on rows 3 to 11 and ends with its number on row 64.
    for (std::size_t page = 0; page < pages.size(); ++page) {
        ASSERT_GT(pages[page].size(), header.size() + 1);
        EXPECT_EQ(std::vector(pages[page].begin(), pages[page].begin() + 6), header) << page;
        EXPECT_EQ(pages[page].back(),
                  (std::pair<int, std::string>{64, "- " + std::to_string(page + 1) + " -"}));
    }
    // The first movement line is on row 12, and it is record 3 of March 5.
    EXPECT_EQ(pages[0][6].first, 12);
    EXPECT_EQ(pages[0][6].second.substr(0, 10), "05/03/2026");
    // The total is on the last page, just above the page number.
    EXPECT_EQ(pages[1][pages[1].size() - 2].second.substr(0, 11), "TOTALE:    ");
    EXPECT_EQ(pages[0][0].first, 3);
}

TEST_F(Search, AnInvalidDateKeepsTheCriteriaOpen) {
    // February 31 does not exist: confirming shows the message and keeps the criteria form open,
    // and cancelling closes it without a result form.
    port.playForm(FormScript()
                      .type(kValueToField, "31/02/2026")
                      .press(kConfirmButton)
                      .inspect([](Form& form) { EXPECT_TRUE(form.isOpen()); })
                      .press(kCancelButton));
    RICERCA(table(), account.base());
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Data non valida."});
    EXPECT_EQ(port.formsShown(), std::vector<std::string>{"RICERCA"});
}

TEST_F(Search, ACategoryChosenInTheListIsComparedInFull) {
    port.playForm(FormScript()
                      .inspect([](Form& form) {
                          // The list starts with a blank entry for no category, then the
                          // categories padded to 25 characters in the order of the table.
                          EXPECT_EQ(form.control(kCategoryListField).items.all(),
                                    (std::vector<std::string>{"", "Prelievo bancomat        ",
                                                              "Prelievo bancomat estero ",
                                                              "Assegno emesso           "}));
                      })
                      .choose(kCategoryListField, "Prelievo bancomat")
                      .inspect([](Form& form) {
                          // No blank entry to go back to no category.
                          const FormControl& list = form.control(kCategoryListField);
                          EXPECT_EQ(list.items.all(),
                                    (std::vector<std::string>{"Prelievo bancomat        ",
                                                              "Prelievo bancomat estero ",
                                                              "Assegno emesso           "}));
                          EXPECT_EQ(list.current, 0);
                          EXPECT_EQ(form.text(kCategoryListField), "Prelievo bancomat        ");
                      })
                      .press(kConfirmButton));
    // Two matches, records 1 and 4: "estero" is not a full match, and record 7 is deleted.
    port.playForm(
        FormScript()
            .inspect([](Form& form) { EXPECT_EQ(form.layout().caption, "Ricerca movimenti [2]"); })
            .press(kConfirmButton));
    RICERCA(table(), account.base());
    EXPECT_TRUE(port.messages().empty());
}

}  // namespace
