#include "storage_fixture.h"

namespace zup::storage_testing {
namespace {

using namespace support;
using Type = testing::PortEvent::Type;

class Views : public StorageTest {
  protected:
    void SetUp() override {
        makeMovements("MOV", {{"20240105", "1", "luce"},
                              {"20240101", "2", "gas"},
                              {"20240105", "3", "luce"},
                              {"20240103", "4", "acqua"},
                              {"20240101", "5", "luce"}});
        ORDCONDSET({"!DELETED()", {}, false});
        ORDBUILD("MOV", "", "DATA");
    }
    static RecordPredicate noteIs(std::string note) {
        return [note](const RecordView& r) {
            return !r.deleted() && r.text("NOTE").substr(0, note.size()) == note;
        };
    }
    std::string viewFile() const { return path("session/\x7fVIEW1.NTX"); }
};

TEST_F(Views, ViewShowsMatchingRecordsInTheControllingKeyAndTakesNewOnes) {
    WorkArea& a = currentArea();
    a.skip(2);
    DBSETVIEW(noteIs("luce"));
    EXPECT_EQ(a.recno(), 5u);  // on the first record of the view
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({5, 1, 3}));
    EXPECT_TRUE(fs::exists(viewFile()));
    EXPECT_EQ(a.orderName(a.controllingOrder()), "\x7fVIEW1");
    EXPECT_EQ(port.waitTexts(), std::vector<std::string>{"Elaborazione in corso..."});
    EXPECT_FALSE(port.waitWindowShown());
    appendRow({"20240102", "6", "telefono"});  // does not match, enters all the same
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({5, 6, 1, 3}));
    a.goTo(1);
    a.setDeleted(true);
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({5, 6, 3}));
}

TEST_F(Views, ClearingGivesBackTheOrderAndScopeOnTheFirstRecord) {
    WorkArea& a = currentArea();
    a.setScope("20240103", std::nullopt);
    DBSETVIEW(noteIs("luce"));
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({1, 3}));  // the scope applies to the view too
    a.goBottom();
    DBSETVIEW(noteIs("acqua"));  // a view over a view keeps the first remembered order
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({4}));
    DBCLEARVIEW();
    EXPECT_EQ(a.controllingOrder(), 1);
    EXPECT_EQ(a.orderName(1), "MOV");
    EXPECT_EQ(a.topScope(), std::optional<std::string>("20240103"));
    EXPECT_EQ(a.recno(), 4u);
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({4, 1, 3}));
    EXPECT_FALSE(fs::exists(viewFile()));
    EXPECT_EQ(ORDLIST(), std::vector<std::string>{path("MOV.NTX")});
}

TEST_F(Views, NaturalOrderViewAndSilentUnderAWaitWindow) {
    WorkArea& a = currentArea();
    a.setOrder(0);
    POPMSG("Ricerca...");
    port.clear();
    DBSETVIEW(noteIs("luce"));
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({1, 3, 5}));  // RECNO() key
    EXPECT_TRUE(port.waitTexts().empty());
    DBCLEARVIEW();
    EXPECT_EQ(a.controllingOrder(), 0);
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({1, 2, 3, 4, 5}));
}

TEST_F(Views, CloseAndCloseAllDeleteTheViewFiles) {
    DBSETVIEW(noteIs("gas"));
    fs::copy_file(path("MOV.DBF"), path("ALTRO.DBF"));
    DBOPEN(true, "ALTRO", "", false, false);
    EXPECT_EQ(currentAreaNumber(), 2);
    DBSETVIEW(noteIs("luce"));
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({1, 3, 5}));
    const std::string view2 = path("session/\x7fVIEW2.NTX");
    EXPECT_TRUE(fs::exists(view2));
    writeBytes(path("session/\x7fVIEW9.NTX"), "left by a crash");
    writeBytes(path("session/KEEP.NTX"), "not a view");
    SELECT(1);
    DBCLOSE("ALTRO");
    EXPECT_FALSE(fs::exists(view2));
    EXPECT_EQ(currentAreaNumber(), 1);
    EXPECT_TRUE(fs::exists(viewFile()));
    CLOSEALL();
    EXPECT_FALSE(fs::exists(viewFile()));
    EXPECT_FALSE(fs::exists(path("session/\x7fVIEW9.NTX")));
    EXPECT_TRUE(fs::exists(path("session/KEEP.NTX")));
    EXPECT_EQ(currentAreaNumber(), 1);
    EXPECT_FALSE(area(2).used());
}

}  // namespace
}  // namespace zup::storage_testing
