// The settings file on disk: who may read it, and what a rewrite may not go through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ini_file.h"
#include "support/storage/file_layer.h"

namespace {

namespace fs = std::filesystem;
using zup::support::IniDocument;
using zup::support::writeIniFile;

class IniFileWrite : public testing::Test {
  protected:
    IniFileWrite() {
        folder_ = fs::temp_directory_path() /
                  ("zup-ini-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        savedMask_ = ::umask(022);
    }
    ~IniFileWrite() override {
        ::umask(savedMask_);
        fs::remove_all(folder_);
    }

    std::string path(const char* name) const { return (folder_ / name).string(); }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static struct stat statOf(const std::string& file) {
        struct stat st {};
        EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
        return st;
    }
    // Nothing of a refused or finished write is left beside the file.
    bool onlyFilesOfTheTest() const {
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().starts_with('\x7F')) return false;
        return true;
    }

    const IniDocument document_ = IniDocument::parse("[Vars]\r\nCFG_0001=CZUP\r\n");
    fs::path folder_;
    mode_t savedMask_ = 0;
};

TEST_F(IniFileWrite, ANewFileGetsTheModeATableGetsUnderTheSameUmask) {
    for (const mode_t mask : {022, 077, 027, 002}) {
        ::umask(mask);
        zup::support::storage::fileLayer().open(path("CONTO.DBF"),
                                                zup::support::storage::OpenMode::Create);
        ASSERT_EQ(writeIniFile(path("CONTO.CFG"), document_), 0);
        EXPECT_EQ(statOf(path("CONTO.CFG")).st_mode & 07777, 0666 & ~mask) << std::oct << mask;
        EXPECT_EQ(statOf(path("CONTO.CFG")).st_mode & 07777,
                  statOf(path("CONTO.DBF")).st_mode & 07777)
            << std::oct << mask;
        fs::remove(path("CONTO.CFG"));
        fs::remove(path("CONTO.DBF"));
    }
}

TEST_F(IniFileWrite, ARewriteKeepsTheFilesModeGroupAndOwner) {
    const bool root = ::geteuid() == 0;
    struct Case {
        mode_t mode;
        uid_t owner;
        gid_t group;
    };
    for (const Case& c : {Case{0600, 4201, 4301}, Case{0664, 4202, 4302}, Case{0640, 0, 4303}}) {
        std::ofstream(path("CONTO.CFG")) << "[Vars]\r\n";
        ASSERT_EQ(::chmod(path("CONTO.CFG").c_str(), c.mode), 0);
        if (root) {
            ASSERT_EQ(::chown(path("CONTO.CFG").c_str(), c.owner, c.group), 0);
        }
        const struct stat before = statOf(path("CONTO.CFG"));
        ASSERT_EQ(writeIniFile(path("CONTO.CFG"), document_), 0);
        const struct stat after = statOf(path("CONTO.CFG"));
        EXPECT_EQ(read(path("CONTO.CFG")), document_.serialize());
        EXPECT_EQ(after.st_mode & 07777, c.mode) << std::oct << c.mode;
        EXPECT_EQ(after.st_uid, before.st_uid) << std::oct << c.mode;
        EXPECT_EQ(after.st_gid, before.st_gid) << std::oct << c.mode;
        EXPECT_TRUE(onlyFilesOfTheTest());
    }
}

TEST_F(IniFileWrite, ALinkIsNeitherReplacedNorWrittenThrough) {
    std::ofstream(path("altro.txt")) << "dati di un altro file";
    struct Case {
        const char* name;
        const char* target;
    };
    for (const Case& c : {Case{"to a file", "altro.txt"}, Case{"dangling", "nessuno.txt"},
                          Case{"to a folder", "."}}) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.target, path("CONTO.CFG"));
        EXPECT_EQ(writeIniFile(path("CONTO.CFG"), document_), EACCES);
        EXPECT_TRUE(fs::is_symlink(path("CONTO.CFG")));
        EXPECT_EQ(fs::read_symlink(path("CONTO.CFG")), c.target);
        EXPECT_FALSE(fs::exists(path("nessuno.txt")));
        EXPECT_TRUE(onlyFilesOfTheTest());
        fs::remove(path("CONTO.CFG"));
    }
    EXPECT_EQ(read(path("altro.txt")), "dati di un altro file");
}

// The folder lets the user make files, so a rename would go through; the file says no.
TEST_F(IniFileWrite, AFileTheUserMayNotWriteIsNotRewritten) {
    constexpr uid_t kUser = 65534;
    std::ofstream(path("CONTO.CFG")) << "[Vars]\r\nCFG_0001=CVECCHIO\r\n";
    ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(path("CONTO.CFG").c_str(), 0444), 0);
    // Root may write anywhere: the write is made by a user who may not.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path("CONTO.CFG").c_str(), kUser, kUser), 0);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (root && (::setgid(kUser) != 0 || ::setuid(kUser) != 0)) ::_exit(4);
        ::_exit(writeIniFile(path("CONTO.CFG"), document_) == EACCES ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read(path("CONTO.CFG")), "[Vars]\r\nCFG_0001=CVECCHIO\r\n");
    EXPECT_EQ(statOf(path("CONTO.CFG")).st_mode & 07777, 0444u);
    EXPECT_TRUE(onlyFilesOfTheTest());
}

}  // namespace
