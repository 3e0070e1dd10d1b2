/*
 * Tests the table-access helpers against one small indexed movement table: deletion moving along
 * the index order, the confirmed deletion and its end-of-file beep, locating by first letter,
 * drive and free-space checks, and write-protection checks. Every test starts from the fixture's
 * four movements, indexed by DATA with deleted records left out of the order. Free space comes
 * from a replaceable probe, which the fixture resets afterwards. Permission checks run in a forked
 * child that has given up root, because root ignores the modes the tests set.
 */
#include <sys/stat.h>

#include "storage_fixture.h"
#include "support/storage/drive_checks.h"

namespace zup::storage_testing {
namespace {

using namespace support;
using Type = testing::PortEvent::Type;

class TableAccess : public StorageTest {
  protected:
    void SetUp() override {
        makeMovements("MOV", {{"20240103", "1", "Luce"},
                              {"20240101", "2", "acqua"},
                              {"20240102", "3", "Affitto"},
                              {"20240104", "4", "gas"}});
        // With the !DELETED() condition a deleted record leaves the index, so walk() and
        // keyCount() shrink as records are deleted.
        ORDCONDSET({"!DELETED()", {}, false});
        ORDBUILD("MOV", "", "DATA");
    }
    // Clears the probe that DriveReadyAndFreeSpace installs, so later tests measure the real disk.
    ~TableAccess() override { setFreeSpaceProbe(nullptr); }

    // Runs `check` in a child without root's right to write anywhere; true when it returned true.
    static bool unprivileged(const std::function<bool()>& check) {
        Child child([&] {
            // Only root drops to uid/gid 65534; if that fails the child exits 4, so the check
            // reports false instead of passing with root's rights.
            if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(4);
            ::_exit(check() ? 0 : 1);
        });
        // The child exits 0 only when check returned true; a throw gives 2. Anything the check
        // records, such as port messages, lives in the child's copy and must be tested inside
        // check.
        return child.wait() == 0;
    }
};

TEST_F(TableAccess, DbdelMovesToTheRecordThatFollowedInTheOrder) {
    WorkArea& a = currentArea();
    // In DATA order the records run 2 (0101), 3 (0102), 1 (0103), 4 (0104), so deleting 1 lands on
    // 4.
    a.goTo(1);  // 3 January: followed by 4 (4 January)
    DBDEL();
    EXPECT_EQ(a.recno(), 4u);
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 3, 4}));
    a.goBottom();
    DBDEL(false);  // the last one: end of file
    EXPECT_TRUE(a.eof());
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 3}));
    DBDEL();  // at end of file nothing happens
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 3}));
    const std::string bytes = readBytes(path("MOV.DBF"));
    // Byte 225 is the deletion flag of record 1, right after the 225-byte header.
    EXPECT_EQ(bytes[225], '*');  // marked, still in the file until a pack
}

TEST_F(TableAccess, DelrecAsksAndBeepsAtEndOfFile) {
    WorkArea& a = currentArea();
    // lastRec()+1 is the end-of-file position, where DELREC only beeps at 440 and asks nothing.
    a.goTo(a.lastRec() + 1);
    EXPECT_FALSE(DELREC());
    ASSERT_EQ(port.events().size(), 1u);
    EXPECT_EQ(port.events()[0].type, Type::Beep);
    EXPECT_EQ(port.events()[0].number, 440);
    a.goTop();
    // The first answer refuses and the second confirms, so only the second call deletes (4 keys to
    // 3).
    port.answer(false).answer(true);
    EXPECT_FALSE(DELREC());
    EXPECT_EQ(a.keyCount(), 4u);
    EXPECT_TRUE(DELREC());
    EXPECT_EQ(a.keyCount(), 3u);
    EXPECT_EQ(port.messages(), std::vector<std::string>(
                                   {"Confermi la cancellazione?", "Confermi la cancellazione?"}));
}

TEST_F(TableAccess, KeylocateCyclesThroughMatchesOfTheTypedLetter) {
    struct Refresh : BrowseHook {
        int count = 0;
        void refresh() override { ++count; }
    } browse;
    WorkArea& a = currentArea();
    // Notes starting with 'a' in either case are acqua (2) and Affitto (3): 'a' moves on to 3, 'A'
    // wraps back to 2.
    a.goTop();  // 2 acqua, 3 Affitto, 1 Luce, 4 gas
    KEYLOCATE(browse, 'a', "FIELD -> note");
    EXPECT_EQ(a.recno(), 3u);
    KEYLOCATE(browse, 'A', "FIELD -> note");
    EXPECT_EQ(a.recno(), 2u);  // from the top again
    KEYLOCATE(browse, 'z', "NOTE");
    EXPECT_EQ(a.recno(), 2u);  // none: stays
    KEYLOCATE(browse, 13, "NOTE");
    EXPECT_EQ(a.recno(), 2u);
    KEYLOCATE(browse, 'g', "NOTE");
    EXPECT_EQ(a.recno(), 4u);
    // Refresh ran three times, once for each of the three calls that found a match; 'z' and 13
    // found none.
    EXPECT_EQ(browse.count, 3);
}

TEST_F(TableAccess, DriveReadyAndFreeSpace) {
    EXPECT_TRUE(ISREADY(dir().string()));
    EXPECT_FALSE(ISREADY(path("manca"), false));
    EXPECT_TRUE(port.messages().empty());
    EXPECT_FALSE(ISREADY(path("manca")));
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Disco non pronto."});
    port.clear();
    std::string asked;
    // With 8191 bytes reported free, the default requirement counts as full while a requirement of
    // 8191 does not.
    setFreeSpaceProbe([&](const std::string& folder) {
        asked = folder;
        return std::uint64_t{8191};
    });
    EXPECT_FALSE(ISFULL(""));  // never looked at
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(ISFULL(dir().string()));
    EXPECT_EQ(asked, dir().string());
    EXPECT_FALSE(ISFULL(dir().string(), 8191));
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Spazio su disco insufficiente."});
    port.clear();
    // The same 8191-byte probe makes DBGEN refuse before creating NUOVO.DBF.
    EXPECT_THROW(DBGEN("NUOVO", movementFields()), AbortSignal);
    EXPECT_FALSE(fs::exists(path("NUOVO.DBF")));
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Spazio su disco insufficiente."});
    // A bare file name yields ".", a path its folder.
    EXPECT_EQ(driveOf("CASA.DBF"), ".");
    EXPECT_EQ(driveOf("/conti/casa.dbf"), "/conti");
}

TEST_F(TableAccess, WriteProtectionAndAccessChecks) {
    fs::create_directories(dir() / "chiusa");
    writeBytes(path("chiusa/dati.txt"), "x");
    ::chmod(path("chiusa/dati.txt").c_str(), 0444);
    ::chmod(path("chiusa").c_str(), 0555);
    // The check on a writable folder must leave nothing behind in the session folder.
    EXPECT_FALSE(ISPROTECTED(dir().string()));
    EXPECT_TRUE(fs::is_empty(dir() / "session"));
    const std::string folder = path("chiusa"), file = path("chiusa/dati.txt");
    EXPECT_TRUE(unprivileged([&] {
        return ISPROTECTED(folder) && ISREADONLY(file) && !ISREADONLY(folder + "/manca") &&
               port.messages() == std::vector<std::string>(
                                      {"Disco protetto da scrittura.", "File non accessibile."});
    }));
    // In a folder with mode 0555, DELFILE aborts and the file survives.
    EXPECT_TRUE(unprivileged([&] {
        try {
            DELFILE(file);
            return false;
        } catch (const AbortSignal&) {
            return fs::exists(file);
        }
    }));
    ::chmod(path("chiusa").c_str(), 0755);
    // Once the folder is writable again, the parent deletes the file without any message.
    EXPECT_FALSE(ISREADONLY(path("MOV.DBF")));
    DELFILE(file);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(port.messages().empty());
}

}  // namespace
}  // namespace zup::storage_testing
