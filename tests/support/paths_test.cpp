#include "support/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace zup::support;
namespace fs = std::filesystem;

class InFolder {
  public:
    explicit InFolder(const fs::path& folder) : saved_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(saved_); }

  private:
    fs::path saved_;
};

TEST(Paths, CurpathEndsWithASeparator) {
    {
        InFolder root("/");
        EXPECT_EQ(CURPATH(), "/");
    }
    const fs::path folder =
        fs::temp_directory_path() / ("zup-paths-" + std::to_string(::getpid())) / "CONTI";
    fs::create_directories(folder);
    {
        InFolder inside(folder);
        EXPECT_EQ(CURPATH(), folder.string() + "/");
    }
    fs::remove_all(folder.parent_path());
}

TEST(Paths, FullpathIsTheFolderOfAFile) {
    EXPECT_EQ(FULLPATH("/CASA.DBF"), "/");
    EXPECT_EQ(FULLPATH("/DATI/CASA.DBF"), "/DATI");
    EXPECT_EQ(FULLPATH("/DATI/../ALTRO/./CASA.DBF"), "/ALTRO");
    InFolder root("/");
    EXPECT_EQ(FULLPATH("tmp/CASA.DBF"), "/tmp");
}

TEST(Paths, FileNameCheck) {
    struct Case {
        const char* name;
        bool accepted;
    };
    for (const Case c :
         {Case{"", false}, Case{"   ", false}, Case{"con", false}, Case{" Prn ", false},
          Case{"LPT3", false}, Case{"conto:1", false}, Case{"conto?", false}, Case{"a/b", false},
          Case{"a\\b", false}, Case{"a|b", false}, Case{"\"x\"", false}, Case{"a*", false},
          Case{"<a>", false}, Case{"CONTO 2024", true}, Case{"COM5", true}, Case{"CONSOLE", true},
          Case{"città", true}}) {
        EXPECT_EQ(LFNFNAME(c.name), c.accepted) << '"' << c.name << '"';
    }
}

TEST(Paths, UpperCaseNamePartOnly) {
    EXPECT_EQ(upperNamePart("/home/Mario/conti.2024/casa.dbf"), "/home/Mario/conti.2024/CASA.DBF");
    EXPECT_EQ(upperNamePart("casa"), "CASA");
    EXPECT_EQ(namePart("/a/b/c.DBF"), "c.DBF");
}

}  // namespace
