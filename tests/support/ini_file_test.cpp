#include "support/ini_file.h"

#include <gtest/gtest.h>

namespace {

using zup::support::IniDocument;

TEST(IniDocument, FindsSectionsAndKeysWithoutRegardToCase) {
    const auto doc =
        IniDocument::parse("[Mru]\nMru1 =  /conti/casa \nmru2=/conti/ufficio\r\n[Altro]\nMru1=x\n");
    EXPECT_EQ(doc.get("MRU", "MRU1"), "/conti/casa");
    EXPECT_EQ(doc.get("mru", "Mru2"), "/conti/ufficio");
    EXPECT_EQ(doc.get("Mru", "Mru3"), std::nullopt);
    EXPECT_EQ(doc.get("Nessuna", "Mru1"), std::nullopt);
    EXPECT_EQ(doc.keys("Mru"), (std::vector<std::string>{"Mru1", "mru2"}));
    EXPECT_TRUE(doc.hasSection("altro"));
}

TEST(IniDocument, NewSectionGoesAtTheEnd) {
    auto doc = IniDocument::parse("[A]\r\nx=1\r\n");
    doc.set("Mru", "Mru1", "/conti/casa");
    EXPECT_EQ(doc.serialize(), "[A]\r\nx=1\r\n[Mru]\r\nMru1=/conti/casa\r\n");
    auto empty = IniDocument::parse("");
    empty.set("Vars", "CFG_0001", "Cx");
    EXPECT_EQ(empty.serialize(), "[Vars]\r\nCFG_0001=Cx\r\n");
}

TEST(IniDocument, CommentsAreNotKeys) {
    const auto doc = IniDocument::parse("[Vars]\n;CFG_0001=Cx\nCFG_0002=Cy\n");
    EXPECT_EQ(doc.get("Vars", "CFG_0001"), std::nullopt);
    EXPECT_EQ(doc.keys("Vars"), std::vector<std::string>{"CFG_0002"});
}

TEST(IniDocument, ManyKeysReadAndAddedInOnePass) {
    auto doc = IniDocument::parse(
        "[Vars]\r\nCFG_0001=Cx\r\n\r\n[Importazioni]\r\nA1 = 1\r\n"
        ";nota\r\n\r\n[Dopo]\r\nz=9\r\n");
    EXPECT_EQ(doc.entries("importazioni"),
              (std::vector<std::pair<std::string, std::string>>{{"A1", "1"}}));
    EXPECT_TRUE(doc.entries("Nessuna").empty());
    // After the section's last line that is not blank, ahead of the next section.
    doc.addNew("Importazioni", {{"B2", "2"}, {"C3", "3"}});
    doc.addNew("Nuova", {{"k", "v"}});
    doc.addNew("Dopo", {});
    EXPECT_EQ(doc.serialize(),
              "[Vars]\r\nCFG_0001=Cx\r\n\r\n[Importazioni]\r\nA1 = 1\r\n;nota\r\nB2=2\r\nC3=3\r\n"
              "\r\n[Dopo]\r\nz=9\r\n[Nuova]\r\nk=v\r\n");
}

}  // namespace
