// The files the engine creates beside a table or in a shared folder (index, pack copy, view):
// created anew, never through a link someone planted, never renamed over a file it did not open,
// with the table's own permissions, and gone again when they could not be written.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "accounts/account_files.h"
#include "faulty_file_layer.h"
#include "storage_fixture.h"
#include "support/storage/dbf_table.h"
#include "support/text.h"

namespace zup::storage_testing {
namespace {

using namespace support;

constexpr const char* kVictimBytes = "dati di un altro utente";

class OwnFiles : public StorageTest {
  protected:
    // MOV with a deleted movement, so that an opening packs; closed.
    void SetUp() override {
        makeMovements("MOV", {{"20240101", "1", "a"}, {"20240102", "2", "b"}});
        currentArea().setDeleted(true);
        DBCLOSE();
        writeBytes(path("victim.txt"), kVictimBytes);
    }

    static struct stat statOf(const std::string& file) {
        struct stat st {};
        EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
        return st;
    }
};

void openAndPack() {
    DBOPEN(false, "MOV", "", false, false);
    currentArea().pack();
}

void buildIndex() {
    openAndPack();
    ORDCONDSET({"!DELETED()", {}, false});
    ORDBUILD("MOV", "", "DATA");
}

void buildView() {
    buildIndex();
    ViewOptions options;
    options.silent = true;
    DBSETVIEW([](const RecordView&) { return true; }, options);
}

struct Planted {
    const char* name;
    std::string file;  // in the test folder
    void (*action)();
};

const Planted kPlanted[] = {
    {"date index", "MOV.NTX", buildIndex},
    {"pack copy", "\x7fMOV.DBF", openAndPack},
    {"view file", "session/\x7fVIEW1.NTX", buildView},
};

TEST_F(OwnFiles, ALinkPlantedAtTheNameOfAFileTheEngineCreatesIsNeverWrittenThrough) {
    for (const Planted& p : kPlanted) {
        SetUp();
        fs::create_symlink(path("victim.txt"), path(p.file));
        EXPECT_NO_THROW(p.action()) << p.name;
        EXPECT_EQ(readBytes(path("victim.txt")), kVictimBytes) << p.name;
        EXPECT_FALSE(fs::is_symlink(path(p.file))) << p.name;
        EXPECT_EQ(currentArea().lastRec(), 1u) << p.name;
        CLOSEALL();
        fs::remove(path(p.file));
    }
}

TEST_F(OwnFiles, SomethingOtherThanAFileAtTheIndexNameIsRefused) {
    ASSERT_EQ(::mkfifo(path("MOV.NTX").c_str(), 0600), 0);
    EXPECT_THROW(buildIndex(), AbortSignal);
    EXPECT_EQ(port.messages(),
              std::vector<std::string>{"Impossibile accedere al file " + path("MOV.NTX") + "."});
    EXPECT_TRUE(S_ISFIFO(statOf(path("MOV.NTX")).st_mode));
}

// Between the opening of the table and its pack, someone put another file, or a link, at the
// table's name: the pack must not replace what it never opened.
TEST_F(OwnFiles, APackDoesNotRenameItsCopyOverAFilePutAtTheTablesNameSinceTheOpen) {
    struct Case {
        const char* name;
        bool link;
    };
    const Case cases[] = {{"a link", true}, {"another file", false}};
    for (const Case& c : cases) {
        SetUp();
        auto table = storage::Table::open(path("MOV.DBF"), {false, false});
        fs::rename(path("MOV.DBF"), path("MOV.OLD"));
        if (c.link)
            fs::create_symlink(path("victim.txt"), path("MOV.DBF"));
        else
            fs::copy_file(path("victim.txt"), path("MOV.DBF"));
        try {
            table->pack();
            ADD_FAILURE() << c.name << ": packed over it";
        } catch (const DbError& e) {
            EXPECT_EQ(e.info().osCode, kOsAccessDenied) << c.name;
        }
        EXPECT_EQ(fs::is_symlink(path("MOV.DBF")), c.link) << c.name;
        EXPECT_EQ(readBytes(path("MOV.DBF")), kVictimBytes) << c.name;
        EXPECT_EQ(readBytes(path("victim.txt")), kVictimBytes) << c.name;
        EXPECT_FALSE(fs::exists(path("\x7fMOV.DBF"))) << c.name;
        table.reset();
        fs::remove(path("MOV.DBF"));
        fs::rename(path("MOV.OLD"), path("MOV.DBF"));
    }
}

TEST_F(OwnFiles, APackKeepsTheTablesPermissionsGroupAndOwner) {
    const bool root = ::geteuid() == 0;
    struct Case {
        mode_t mode;
        uid_t owner;
        gid_t group;
    };
    const Case cases[] = {{0600, 4201, 4301}, {0660, 4202, 4302}, {0640, 0, 4303}};
    for (const Case& c : cases) {
        SetUp();
        ASSERT_EQ(::chmod(path("MOV.DBF").c_str(), c.mode), 0);
        if (root) {
            ASSERT_EQ(::chown(path("MOV.DBF").c_str(), c.owner, c.group), 0);
        }
        const struct stat before = statOf(path("MOV.DBF"));
        openAndPack();
        DBCLOSE();
        const struct stat after = statOf(path("MOV.DBF"));
        EXPECT_NE(after.st_ino, before.st_ino) << "not packed";
        EXPECT_EQ(after.st_mode & 07777, c.mode) << std::oct << c.mode;
        EXPECT_EQ(after.st_uid, before.st_uid) << std::oct << c.mode;
        EXPECT_EQ(after.st_gid, before.st_gid) << std::oct << c.mode;
    }
}

// A user may not give a file away, nor a group they are not in: the pack still happens, with
// the table's permissions.
TEST_F(OwnFiles, APackByAUserWhoMayNotGiveTheCopyTheTablesGroupStillPacks) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    constexpr uid_t kUser = 65534;
    ASSERT_EQ(::chmod(dir().c_str(), 0777), 0);
    ASSERT_EQ(::chown(path("MOV.DBF").c_str(), kUser, 0), 0);
    ASSERT_EQ(::chmod(path("MOV.DBF").c_str(), 0640), 0);
    Child user([&] {
        if (::setgid(kUser) != 0 || ::setuid(kUser) != 0) ::_exit(3);
        auto table = storage::Table::open(path("MOV.DBF"), {false, false});
        ::_exit(table->pack() ? 0 : 4);
    });
    EXPECT_EQ(user.wait(), 0);
    const struct stat after = statOf(path("MOV.DBF"));
    EXPECT_EQ(after.st_uid, kUser);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    DBOPEN(false, "MOV", "", false, false);
    EXPECT_EQ(currentArea().lastRec(), 1u);
}

// Opening an account on a full disk fails wherever the disk gives out, and leaves no index file
// behind, nor a pack copy.
TEST_F(OwnFiles, AnAccountOpeningThatFailsOnAFullDiskLeavesNoFileBehind) {
    const std::string original = readBytes(path("MOV.DBF"));
    for (long failAt = 1;; ++failAt) {
        writeBytes(path("MOV.DBF"), original);
        long operations = 0;
        WorkArea* opened = nullptr;
        {
            FaultyFileLayer layer(failAt, [](const std::string& operation) {
                throw osError(ENOSPC, "MOV", operation, kGenWrite);
            });
            opened = accounts::openAccountTable(path("MOV"));
            operations = layer.operations();
            layer.heal();
            if (opened) DBCLOSE(*opened);
        }
        if (operations < failAt) {
            EXPECT_NE(opened, nullptr);
            break;
        }
        EXPECT_EQ(opened, nullptr) << failAt;
        EXPECT_FALSE(fs::exists(path("MOV.NTX"))) << failAt;
        EXPECT_FALSE(fs::exists(path("\x7fMOV.DBF"))) << failAt;
    }
}

}  // namespace
}  // namespace zup::storage_testing
