#include "ui/browse_view.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>

#include "ui/gui_helpers.h"

namespace {

using namespace zup::support;
using zup::ui::BrowseView;

// A million movements, counting every cell the view asks for.
class CountingSource : public BrowseSource {
  public:
    explicit CountingSource(int rows) : rows_(rows) {}
    int rowCount() const override { return rows_; }
    std::string cellText(int row, int column) const override {
        ++cellsRead;
        return column == 0 ? "riga " + std::to_string(row) : std::to_string(row % 97);
    }
    std::string cellBitmap(int row, int) const override {
        ++cellsRead;
        return row % 2 ? "ENTRATA" : "USCITA";
    }
    mutable long long cellsRead = 0;

  private:
    int rows_;
};

std::vector<BrowseColumn> movementColumns() {
    return {{.header = "DATA", .width = 70, .alignment = Alignment::Center},
            {.header = "", .width = 16, .bitmap = true},
            {.header = "IMPORTO", .width = kRestOfRow, .alignment = Alignment::Right}};
}

class BrowseViewTest : public testing::Test {
  protected:
    BrowseViewTest() : rows(1'000'000) {
        view.setColumns(movementColumns());
        view.setSource(&rows);
        view.resize(400, 300);
    }
    CountingSource rows;
    BrowseView view;
};

TEST_F(BrowseViewTest, ReadsOnlyTheRowsOnScreenOfAMillion) {
    ASSERT_TRUE(zup::testing::showActive(view));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.model()->rowCount(), 1'000'000);
    const long long firstScreen = rows.cellsRead;
    RecordProperty("cellsReadForTheFirstScreen", static_cast<int>(firstScreen));
    EXPECT_GT(firstScreen, 0);
    EXPECT_LT(firstScreen, 600);

    rows.cellsRead = 0;
    QTest::keyClick(&view, Qt::Key_End);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.currentRow(), 999'999);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    EXPECT_LT(rows.cellsRead, 600);
    RecordProperty("cellsReadGoingToTheLastRow", static_cast<int>(rows.cellsRead));

    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.currentRow(), 0);
}

TEST_F(BrowseViewTest, ColumnsKeepTheirWidthsAlignmentsAndHeaders) {
    EXPECT_EQ(view.columnWidth(0), 70);
    EXPECT_EQ(view.columnWidth(1), 16);
    EXPECT_TRUE(view.horizontalHeader()->stretchLastSection());
    const QModelIndex amount = view.model()->index(5, 2);
    EXPECT_EQ(amount.data().toString(), "5");
    EXPECT_EQ(amount.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), "DATA");
    const QModelIndex bitmap = view.model()->index(1, 1);
    EXPECT_FALSE(bitmap.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(bitmap.data().isValid());
    EXPECT_TRUE(view.showGrid());
}

TEST_F(BrowseViewTest, EnterDoubleClickAndTypeAheadReachTheCaller) {
    ASSERT_TRUE(zup::testing::showActive(view));
    QSignalSpy activated(&view, &BrowseView::rowActivated);
    std::vector<char32_t> typed;
    view.typeAhead = [&](char32_t c) -> std::optional<int> {
        typed.push_back(c);
        return c == U'b' ? std::optional<int>(7) : std::nullopt;
    };
    view.setCurrentRow(3);
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), 3);

    QTest::keyClicks(&view, "bz");
    EXPECT_EQ(typed, (std::vector<char32_t>{U'b', U'z'}));
    EXPECT_EQ(view.currentRow(), 7);

    const QRect cell = view.visualRect(view.model()->index(7, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), 7);
}

// A list ending in an empty filler column: its last real column takes the room the window has
// beyond the columns, and never gets narrower than its own width.
TEST(BrowseViewFiller, TheLastColumnFillsTheRowAndKeepsItsWidthInANarrowWindow) {
    CountingSource rows(3);
    BrowseView view;
    view.setColumns({{.header = "DATA", .width = 70},
                     {.header = "NOTE", .width = 200},
                     {.header = "", .width = 0}});
    view.setSource(&rows);
    view.resize(800, 300);
    ASSERT_TRUE(zup::testing::showActive(view));
    EXPECT_TRUE(view.isColumnHidden(2));
    EXPECT_EQ(view.columnWidth(0), 70);
    EXPECT_EQ(view.columnWidth(1), view.viewport()->width() - 70);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);

    view.resize(1200, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.columnWidth(1), view.viewport()->width() - 70);
    view.setSource(&rows);  // a refresh keeps the row filled
    EXPECT_EQ(view.columnWidth(1), view.viewport()->width() - 70);

    view.resize(150, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.columnWidth(1), 200);
}

}  // namespace
