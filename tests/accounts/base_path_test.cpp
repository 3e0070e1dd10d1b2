#include "accounts/base_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace zup::accounts;
namespace fs = std::filesystem;

struct BaseCase {
    const char* name;
    const char* chosen;
    std::optional<std::string> base;
};
void PrintTo(const BaseCase& c, std::ostream* os) {
    *os << c.name;
}

class AccountBasePath : public testing::TestWithParam<BaseCase> {};

TEST_P(AccountBasePath, FollowsTheExtensionRule) {
    EXPECT_EQ(accountBasePath(GetParam().chosen), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountBasePath,
    testing::Values(BaseCase{"DotInFolderNoExtension", "/conti/MIO.CONTO/CASA",
                             "/conti/MIO.CONTO/CASA"},
                    BaseCase{"UpperExtension", "/conti/casa.DBF", "/conti/CASA"},
                    BaseCase{"LowerExtensionRefused", "/conti/casa.dbf", std::nullopt},
                    BaseCase{"MixedExtensionRefused", "/conti/casa.Dbf", std::nullopt},
                    BaseCase{"OtherExtensionRefused", "/conti/casa.CFG", std::nullopt},
                    BaseCase{"TwoDots", "/conti/casa.2024.DBF", "/conti/CASA.2024"},
                    BaseCase{"Normalised", "/conti/./altri/../casa.DBF", "/conti/CASA"}),
    [](const auto& info) { return info.param.name; });

TEST(AccountBasePath, RelativePathsAreMadeAbsolute) {
    const std::string current = std::filesystem::current_path().string();
    EXPECT_EQ(accountBasePath("casa"), current + "/CASA");
}

TEST(AccountFiles, NamePartsAreUpperCaseFoldersKeepTheirCase) {
    EXPECT_EQ(tableFile("/Conti/mio.conto/casa"), "/Conti/mio.conto/CASA.DBF");
    EXPECT_EQ(settingsFile("/Conti/casa"), "/Conti/CASA.CFG");
    EXPECT_EQ(indexFile("/Conti/città"), "/Conti/CITTÀ.NTX");
    // A name that is not UTF-8 keeps its bytes, so that its account can be found again.
    EXPECT_EQ(tableFile("/Conti/citt\xE0"), "/Conti/CITT\xE0.DBF");
}

class AccountOnDisk : public testing::Test {
  protected:
    AccountOnDisk() {
        folder_ = fs::temp_directory_path() / ("zup-base-path-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "conti");
    }
    ~AccountOnDisk() override { fs::remove_all(folder_); }
    std::string at(const std::string& name) const { return (folder_ / "conti" / name).string(); }
    void touch(const std::string& name) const { std::ofstream(at(name)) << "x"; }
    fs::path folder_;
};

// An account is named as its files are on disk, whatever letters were typed; files written
// in lower case by other programs are found when no upper-case ones exist.
TEST_F(AccountOnDisk, BasePathAndFilesTakeTheNamesOnDisk) {
    touch("conto.dbf");
    touch("conto.cfg");
    touch("CASA.DBF");
    touch("CASA.CFG");
    touch("misto.DBF");
    touch("MISTO.CFG");
    struct Case {
        const char* typed;
        std::string base, table, settings, index;
    };
    for (const Case& c : {
             Case{"conto", at("conto"), at("conto.dbf"), at("conto.cfg"), at("CONTO.NTX")},
             Case{"CONTO.DBF", at("conto"), at("conto.dbf"), at("conto.cfg"), at("CONTO.NTX")},
             Case{"casa", at("CASA"), at("CASA.DBF"), at("CASA.CFG"), at("CASA.NTX")},
             Case{"Casa.DBF", at("CASA"), at("CASA.DBF"), at("CASA.CFG"), at("CASA.NTX")},
             Case{"MISTO", at("misto"), at("misto.DBF"), at("MISTO.CFG"), at("MISTO.NTX")},
             Case{"nuovo", at("NUOVO"), at("NUOVO.DBF"), at("NUOVO.CFG"), at("NUOVO.NTX")},
         }) {
        const auto base = accountBasePath(at(c.typed));
        ASSERT_EQ(base, c.base) << c.typed;
        EXPECT_EQ(tableFile(*base), c.table) << c.typed;
        EXPECT_EQ(settingsFile(*base), c.settings) << c.typed;
        EXPECT_EQ(indexFile(*base), c.index) << c.typed;
    }
    // The upper-case file is the account's when both are there.
    touch("CONTO.DBF");
    EXPECT_EQ(tableFile(at("conto")), at("CONTO.DBF"));
    EXPECT_EQ(accountBasePath(at("conto")), at("CONTO"));
}

// The file dialog lists "conto.dbf" and "conto.Dbf"; a table chosen so is taken, while a name
// in that case which is not a table there, or any other extension, is still refused.
TEST_F(AccountOnDisk, ExtensionInAnotherCaseNamesAnExistingTable) {
    touch("conto.dbf");
    touch("strano.Dbf");
    touch("conto.cfg");
    touch("testo.txt");
    fs::create_directory(at("cartella.dbf"));
    struct Case {
        const char* typed;
        std::optional<std::string> base;
    };
    for (const Case& c : {
             Case{"conto.dbf", at("conto")},
             Case{"strano.Dbf", at("strano")},
             Case{"CONTO.DBF", at("conto")},
             Case{"strano.dbf", std::nullopt},
             Case{"assente.dbf", std::nullopt},
             Case{"cartella.dbf", std::nullopt},
             Case{"conto.cfg", std::nullopt},
             Case{"testo.txt", std::nullopt},
         }) {
        EXPECT_EQ(accountBasePath(at(c.typed)), c.base) << c.typed;
    }
    EXPECT_EQ(tableFile(*accountBasePath(at("strano.Dbf"))), at("strano.Dbf"));
}

TEST_F(AccountOnDisk, SameAccountIsTheSameTableFile) {
    touch("CASA.DBF");
    touch("ALTRO.DBF");
    fs::create_directory_symlink(folder_ / "conti", folder_ / "collegamento");
    fs::create_hard_link(at("CASA.DBF"), at("GEMELLO.DBF"));
    const std::string linked = (folder_ / "collegamento" / "CASA").string();
    struct Case {
        std::string a, b;
        bool same;
    };
    for (const Case& c : {
             Case{at("CASA"), at("CASA"), true},
             Case{at("CASA"), at("casa"), true},
             Case{at("CASA"), linked, true},
             Case{at("CASA"), at("GEMELLO"), true},
             Case{at("CASA"), at("ALTRO"), false},
             Case{at("SPARITO"), at("sparito"), true},
             Case{at("SPARITO"), at("PERSO"), false},
         }) {
        EXPECT_EQ(sameAccount(c.a, c.b), c.same) << c.a << " " << c.b;
    }
}

}  // namespace
