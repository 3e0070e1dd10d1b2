/*
 * Exercises the account files kept under one base path: the table, its index and its settings
 * file. They are created, opened and closed through the accounts calls and the storage layer's
 * work areas. The fixture gives each process its own temporary folder and closes every area before
 * removing it, so each test starts with no table open. Some tests build table bytes by hand to see
 * which foreign layouts the open accepts or refuses. One test forks a child that drops root, so
 * that the folder's read-only mode actually binds.
 */
#include "accounts/account_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "accounts/base_path.h"
#include "support/storage/dbf_layout.h"
#include "support/storage/error_rule.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "support/text.h"
#include "test_printers.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::accounts;
using namespace zup::support;
namespace fs = std::filesystem;

class AccountFilesTest : public testing::Test {
  protected:
    AccountFilesTest() {
        // Naming the folder by process id keeps concurrent runs of the suite apart, and removing
        // it first clears whatever a killed run left behind.
        folder_ = fs::temp_directory_path() / ("zup-account-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        base_ = (folder_ / "casa").string();
    }
    ~AccountFilesTest() override {
        // Areas are closed before the folder goes, so no open table outlives its files.
        CLOSEALL();
        fs::remove_all(folder_);
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_))
            names.push_back(e.path().filename());
        // Directory iteration order is unspecified, so the names are sorted before being compared
        // against fixed lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string read(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Appends through the current area. Year and month are fixed, so only the day decides a
    // movement's place in date order.
    void addMovement(int day, std::int64_t cents, const char* note) {
        DBAPP();
        WorkArea& area = currentArea();
        area.setDate("DATA", *Date::fromYmd(2024, 3, day));
        area.setAmount("IMPORTO", Amount::fromCents(cents));
        area.setText("NOTE", note);
        area.commit();
        area.unlock();
    }
    std::vector<std::string> notesInIndexOrder() {
        std::vector<std::string> notes;
        WorkArea& area = currentArea();
        for (area.goTop(); !area.eof(); area.skip()) {
            std::string note(area.record().text("NOTE"));
            // Text fields come back padded with spaces to their width, so trailing blanks are cut
            // before comparing.
            notes.push_back(note.substr(0, note.find_last_not_of(' ') + 1));
        }
        return notes;
    }

    // The account's table holding `bytes` is refused at the open, with the corruption message,
    // and left as it was, without an index.
    void expectRefused(const std::string& bytes, const std::string& name) {
        std::ofstream(tableFile(base_), std::ios::binary | std::ios::trunc) << bytes;
        port_.clear();
        WorkArea* opened = openAccountTable(base_);
        EXPECT_EQ(opened, nullptr) << name;
        EXPECT_EQ(port_.messages(),
                  std::vector<std::string>{"Il file " + tableFile(base_) + " risulta corrotto."})
            << name;
        EXPECT_EQ(read(tableFile(base_)), bytes) << name << ": nothing may be written";
        EXPECT_FALSE(fs::exists(indexFile(base_))) << name;
        // The table is closed only when the open wrongly succeeded, so one failing case does not
        // leave an area that skews the cases after it.
        if (opened) closeAccountTable(opened->alias(), base_);
        EXPECT_TRUE(areasInUse().empty()) << name;
    }

    zup::testing::ScriptedPort port_;
    fs::path folder_;
    std::string base_;
};

TEST_F(AccountFilesTest, CreateMakesTheThreeFilesAndTheirSettings) {
    ASSERT_TRUE(createAccountFiles(base_));
    // The base name casa gives upper-case file names, one for each role: settings, table and
    // index.
    EXPECT_EQ(files(), (std::vector<std::string>{"CASA.CFG", "CASA.DBF", "CASA.NTX"}));
    EXPECT_EQ(read(settingsFile(base_)),
              "[Vars]\r\nCFG_0001=CVELT_Software_ZUP\r\nCFG_0002=C\r\nCFG_0003=C\r\n"
              "CFG_0004=C\r\nCFG_0005=C\r\nCFG_0006=N0\r\nCFG_9999=C\r\n");
    EXPECT_TRUE(currentArea().used());
    EXPECT_EQ(currentArea().fields().size(), 6u);
    EXPECT_TRUE(hasProgramSignature(base_));
    // Closing removes the index file, so only the table and the settings stay on disk between
    // sessions.
    closeAccountTable(currentArea().alias(), base_);
    EXPECT_EQ(files(), (std::vector<std::string>{"CASA.CFG", "CASA.DBF"}));
}

TEST_F(AccountFilesTest, AFailedCreateLeavesNothingEvenWhenReplacing) {
    ASSERT_TRUE(createAccountFiles(base_));
    closeAccountTable(currentArea().alias(), base_);
    fs::remove(settingsFile(base_));
    // A directory stands where the settings file goes, and the file put inside it keeps it from
    // being removed as an empty one. Create must then undo the table and index it made, even
    // though an account already existed at this base.
    fs::create_directory(settingsFile(base_));  // the settings file cannot be written
    std::ofstream(settingsFile(base_) + "/inside") << "x";
    EXPECT_FALSE(createAccountFiles(base_));
    EXPECT_FALSE(fs::exists(tableFile(base_)));
    EXPECT_FALSE(fs::exists(indexFile(base_)));
    EXPECT_FALSE(currentArea().used());
    EXPECT_FALSE(port_.messages().empty());
}

TEST_F(AccountFilesTest, OpenPacksAndOrdersByDateKeepingEntryOrder) {
    ASSERT_TRUE(createAccountFiles(base_));
    addMovement(10, -500, "terzo");
    addMovement(5, 1000, "primo");
    addMovement(10, 250, "quarto");
    addMovement(7, -100, "cancellato");
    addMovement(5, 300, "secondo");
    // Days 5, 5, 7, 10 and 10 order the five movements. Between equal dates the order of entry
    // holds, so primo precedes secondo and terzo precedes quarto.
    EXPECT_EQ(notesInIndexOrder(),
              (std::vector<std::string>{"primo", "secondo", "cancellato", "terzo", "quarto"}));
    // Delete one while the account is open: marked in the file until the next open.
    WorkArea& area = currentArea();
    // Notes are padded to their width, so only their first ten characters are compared with the
    // target.
    for (area.goTop(); !area.eof() && area.record().text("NOTE").substr(0, 10) != "cancellato";)
        area.skip();
    DBDEL();
    EXPECT_EQ(notesInIndexOrder(),
              (std::vector<std::string>{"primo", "secondo", "terzo", "quarto"}));
    closeAccountTable(currentArea().alias(), base_);
    // The asterisk is the deletion flag at the start of a record, and it is still in the file
    // after the close.
    EXPECT_NE(read(tableFile(base_)).find("*"), std::string::npos);

    // Reopening packs the table. Four records remain, the current one is quarto (the last in date
    // order), and the deleted note is gone from the bytes.
    ASSERT_TRUE(openAccountTable(base_));
    EXPECT_EQ(currentArea().lastRec(), 4u);
    EXPECT_EQ(std::string(currentArea().record().text("NOTE")).substr(0, 6), "quarto");
    EXPECT_EQ(notesInIndexOrder(),
              (std::vector<std::string>{"primo", "secondo", "terzo", "quarto"}));
    EXPECT_EQ(read(tableFile(base_)).find("cancellato"), std::string::npos);
}

// Runs `body` in a child process as a user who may not write where this one may (root, who
// may write anything but read-only media, becomes nobody); what `body` returns comes back.
std::string asOrdinaryUser(const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return "pipe";
    const pid_t pid = ::fork();
    // In the child, exit codes 2 and 3 mark a failed privilege drop or a short write, and the
    // parent reports both as child failed. _exit skips the test framework's teardown, which
    // belongs to the parent.
    if (pid == 0) {
        ::close(out[0]);
        // Only a root process drops its ids; an ordinary user is already bound by the folder's
        // mode.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        const std::string report = body();
        if (::write(out[1], report.data(), report.size()) != static_cast<ssize_t>(report.size()))
            ::_exit(3);
        ::_exit(0);
    }
    ::close(out[1]);
    // The parent closed its own write end first; otherwise read would never see end of file once
    // the child exits.
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A report, even a complete one, is discarded unless the child exited normally with status 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? report : "child failed";
}

// Each text gets a trailing bar, so {"primo","terzo"} becomes "primo|terzo|" and an empty list
// becomes an empty string; the expected reports below are written this way.
std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts)
        all += text + "|";
    return all;
}

// An account in a folder that cannot be written is read as it is: opened read-only with its
// index in memory, listed and filtered in date order without its deleted movement, the user
// told once; a write is refused with the table's message, and nothing on disk changes.
TEST_F(AccountFilesTest, AccountOnReadOnlyMediaIsOnlyRead) {
    ASSERT_TRUE(createAccountFiles(base_));
    addMovement(10, -500, "terzo");
    addMovement(5, 1000, "primo");
    addMovement(7, -100, "cancellato");
    WorkArea& area = currentArea();
    // Record 3 in entry order is cancellato, the movement deleted here.
    area.goTo(3);
    DBDEL();
    closeAccountTable(currentArea().alias(), base_);
    const std::string before = read(tableFile(base_));
    fs::permissions(tableFile(base_), fs::perms(0644));
    fs::permissions(settingsFile(base_), fs::perms(0644));
    // With mode 0555 no entry can be created or renamed in the folder, while both files stay
    // readable by any user.
    fs::permissions(folder_, fs::perms(0555));
    // The lambda runs in the forked child, so port_ and the opened area live in the child's copy,
    // and only the returned string reaches the parent.
    const std::string report = asOrdinaryUser([&] {
        port_.clear();
        std::string r = onReadOnlyMedia(base_) ? "sola lettura;" : "scrivibile;";
        WorkArea* opened = openAccountTable(base_, true);
        if (!opened) return r + "non aperto " + joined(port_.messages());
        r += joined(port_.messages()) + ";" + joined(notesInIndexOrder()) + ";";
        DBSETVIEW([](const RecordView& v) { return v.text("NOTE").starts_with("primo"); });
        r += joined(notesInIndexOrder()) + ";";
        DBCLEARVIEW();
        r += joined(notesInIndexOrder()) + ";";
        port_.clear();
        // guarded turns the storage error raised by the append into false, and leaves its message
        // on the port.
        r += guarded([] { DBAPP(); }) ? "scritto;" : "rifiutato " + joined(port_.messages());
        closeAccountTable(opened->alias(), base_);
        return r;
    });
    // Write permission is restored before the checks, so that the reopen below can write and the
    // destructor can remove the folder.
    fs::permissions(folder_, fs::perms(0755));
    // Traced: read-only media is detected, the single notice is given, primo and terzo are listed
    // without the deleted movement, only primo is listed under the view, both come back once the
    // view is cleared, and then the append is refused.
    EXPECT_EQ(report,
              "sola lettura;Conto in sola lettura|;primo|terzo|;primo|;primo|terzo|;"
              "rifiutato Impossibile accedere al file " +
                  tableFile(base_) + ".|");
    EXPECT_EQ(read(tableFile(base_)), before);
    EXPECT_EQ(files(), (std::vector<std::string>{"CASA.CFG", "CASA.DBF"}));
    // Where it can be written, the account opens as ever.
    port_.clear();
    ASSERT_TRUE(openAccountTable(base_));
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_TRUE(fs::exists(indexFile(base_)));
}

TEST_F(AccountFilesTest, SignatureCheck) {
    struct Case {
        const char* content;
        bool accepted;
    };
    // Only this exact value under [Vars] is accepted. A longer value, another value, a missing key
    // or another section are rejected, and so is a missing file below.
    for (const Case c : {Case{"[Vars]\r\nCFG_0001=CVELT_Software_ZUP\r\n", true},
                         Case{"[Vars]\r\nCFG_0001=CALTRO_PROGRAMMA\r\n", false},
                         Case{"[Vars]\r\nCFG_0001=CVELT_Software_ZUPX\r\n", false},
                         Case{"[Vars]\r\nCFG_0002=C\r\n", false},
                         Case{"[Altro]\r\nCFG_0001=CVELT_Software_ZUP\r\n", false}}) {
        std::ofstream(settingsFile(base_), std::ios::binary) << c.content;
        EXPECT_EQ(hasProgramSignature(base_), c.accepted) << c.content;
    }
    fs::remove(settingsFile(base_));
    EXPECT_FALSE(hasProgramSignature(base_));
}

// A value of the field's type, in its width: a date, an amount, a memo block number, a text.
std::string plausibleValue(const storage::Field& f) {
    const auto width = static_cast<std::size_t>(f.width);
    switch (f.type) {
        case 'D':
            return "20240105";
        case 'N':
        case 'F': {
            // With two decimals the number is -1.55 right-aligned, so a width of 10 gives five
            // spaces then -1.55, which reads back as -155 cents. Without decimals the number is 7.
            const std::string number = f.decimals ? "-1." + std::string(f.decimals, '5') : "7";
            return std::string(width - number.size(), ' ') + number;
        }
        case 'M':
            // A memo field holds a block number, here 1, right-aligned in its width.
            return std::string(width - 1, ' ') + "1";
        case 'L':
            return "T";
        default:
            // Any other type, text included, gets nota padded with spaces or cut to the field's
            // width.
            return ("nota" + std::string(width, ' ')).substr(0, width);
    }
}

// A movement table as another program may have written it: `layout` in file order (a memo
// field included), a live record and a deleted one, each field holding a plausible value.
std::string foreignTable(const std::vector<storage::FieldSpec>& layout, std::uint8_t version) {
    std::vector<storage::Field> fields;
    // Record offsets start at 1 because byte 0 of each record is the deletion flag.
    int offset = 1;
    for (const storage::FieldSpec& s : layout) {
        fields.push_back({s.name, s.type, s.width, s.decimals, offset});
        offset += s.width;
    }
    std::string bytes = storage::buildHeader(fields, 2);
    // Byte 0 of the header is the version byte, overwritten so that each case can declare its own.
    bytes[0] = static_cast<char>(version);
    // A blank flag marks the live record and an asterisk the deleted one, in that order, so record
    // 1 is live and record 2 is deleted.
    for (const char flag : {' ', '*'}) {
        bytes += flag;
        for (const storage::Field& f : fields) {
            bytes += plausibleValue(f);
        }
    }
    // The 0x1A byte is the end-of-file mark that follows the last record.
    return bytes + "\x1a";
}

std::vector<storage::FieldSpec> accountFieldsWith(const std::string& name, char type, int width,
                                                  int decimals) {
    std::vector<storage::FieldSpec> fields = movementFields();
    for (storage::FieldSpec& f : fields)
        if (f.name == name) f = {name, type, width, decimals};
    return fields;
}

std::vector<storage::FieldSpec> accountFieldsWithout(const std::string& name) {
    std::vector<storage::FieldSpec> fields = movementFields();
    std::erase_if(fields, [&](const storage::FieldSpec& f) { return f.name == name; });
    return fields;
}

// A table whose fields cannot hold a movement is refused before the pack or the index touch it.
TEST_F(AccountFilesTest, ALayoutThatIsNotAnAccountsIsRefusedUntouched) {
    struct Case {
        const char* name;
        std::vector<storage::FieldSpec> fields;
        // The memo case sets 0x83 instead, the version byte that declares an accompanying memo
        // file.
        std::uint8_t version = 0x03;
    };
    // Each case differs from the movement layout in one field: the field is gone, of another type,
    // with other decimals, or narrower than the program's own.
    const Case cases[] = {
        {"NOTE a memo field", accountFieldsWith("NOTE", 'M', 10, 0), 0x83},
        {"no IMPORTO", accountFieldsWithout("IMPORTO")},
        {"no VALUTA", accountFieldsWithout("VALUTA")},
        {"IMPORTO a text field", accountFieldsWith("IMPORTO", 'C', 10, 0)},
        {"IMPORTO without decimals", accountFieldsWith("IMPORTO", 'N', 10, 0)},
        {"IMPORTO with three decimals", accountFieldsWith("IMPORTO", 'N', 11, 3)},
        {"IMPORTO narrower", accountFieldsWith("IMPORTO", 'N', 8, 2)},
        {"DATA a text field", accountFieldsWith("DATA", 'C', 8, 0)},
        {"VALUTA a number", accountFieldsWith("VALUTA", 'N', 8, 0)},
        {"NOTE narrower", accountFieldsWith("NOTE", 'C', 30, 0)},
        {"ASSEGNO narrower", accountFieldsWith("ASSEGNO", 'C', 10, 0)},
        {"CAUSALE narrower", accountFieldsWith("CAUSALE", 'C', 20, 0)},
        {"NOTE a logical field", accountFieldsWith("NOTE", 'L', 1, 0)},
    };
    for (const Case& c : cases)
        expectRefused(foreignTable(c.fields, c.version), c.name);
}

// What other programs write and still holds a movement: wider fields, more fields, another
// order, lower-case names, a float amount.
TEST_F(AccountFilesTest, LayoutsThatHoldAMovementOpen) {
    // NOTE, CAUSALE and IMPORTO are wider, SPESE and FATTO are extra, and the order differs from
    // the program's own, yet every field a movement needs is present with a usable type.
    std::vector<storage::FieldSpec> reordered = {
        {"NOTE", 'C', 60, 0},    {"SPESE", 'N', 8, 2},    {"CAUSALE", 'C', 30, 0},
        {"IMPORTO", 'N', 12, 2}, {"VALUTA", 'D', 8, 0},   {"FATTO", 'L', 1, 0},
        {"DATA", 'D', 8, 0},     {"ASSEGNO", 'C', 12, 0},
    };
    std::string lowerCase = foreignTable(movementFields(), 0x03);
    // Field descriptors follow the 32-byte file header in 32-byte slots, ended by the 0x0D
    // terminator. The first 11 bytes of each slot hold the zero-padded name, so only those are
    // lowered.
    for (std::size_t d = 32; lowerCase[d] != 0x0D; d += 32)
        for (std::size_t i = d; i < d + 11 && lowerCase[i]; ++i)
            lowerCase[i] = static_cast<char>(std::tolower(lowerCase[i]));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"wider, more fields, other order", foreignTable(reordered, 0x03)},
        {"lower-case names", lowerCase},
        {"float amount", foreignTable(accountFieldsWith("IMPORTO", 'F', 10, 2), 0x03)},
        {"dBASE IV", foreignTable(movementFields(), 0x04)},
    };
    for (const Case& c : cases) {
        std::ofstream(tableFile(base_), std::ios::binary | std::ios::trunc) << c.bytes;
        port_.clear();
        WorkArea* table = openAccountTable(base_);
        ASSERT_NE(table, nullptr) << c.name << ": " << testing::PrintToString(port_.messages());
        // Each table holds one live record and one deleted record, and after the pack only the
        // live one stays, its amount -1.55 reading back as -155 cents.
        EXPECT_EQ(table->lastRec(), 1u) << c.name;
        EXPECT_EQ(table->record().amount("IMPORTO"), Amount::fromCents(-155)) << c.name;
        EXPECT_EQ(table->record().date("DATA"), *Date::fromYmd(2024, 1, 5)) << c.name;
        closeAccountTable(table->alias(), base_);
    }
}

// A damaged record refuses the whole account before the pack writes to it, whether it is live
// or deleted (the pack would have dropped a deleted one without a word).
TEST_F(AccountFilesTest, ADamagedRecordIsRefusedUntouched) {
    const std::string good = foreignTable(movementFields(), 0x03);
    // With six field descriptors the header is 32 + 6×32 + 1 = 225 bytes and each record is 104,
    // so the second, deleted record starts at 329.
    const std::size_t second = 225 + 104;
    // Offsets 9 and 19 are IMPORTO and VALUTA within a record, and 3 more lands inside the value.
    // The live amount becomes "   x -1.55", the deleted amount becomes the same, and the deleted
    // value date becomes "202x0105".
    for (std::size_t at : {std::size_t{225 + 9}, second + 9, second + 19}) {
        std::string bytes = good;
        bytes[at + 3] = 'x';
        expectRefused(bytes, "byte " + std::to_string(at + 3));
    }
}

}  // namespace
