#include "statements/column_mapping_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace zup::statements {
namespace {

// A statement of no known bank: account details above the captions, dates month first.
const CellGrid kGrid = {{"Conto", "12345"},
                        {},
                        {"Giorno", "Causale", "Dare", "Avere"},
                        {"03/15/2026", "RIMBORSO", "", "40.00"},
                        {"03/16/2026", "CANONE", "1,002.00", ""}};

int indexOf(QComboBox* list, ColumnRole role) {
    return list->findData(static_cast<int>(role));
}

TEST(ColumnMappingDialog, ColumnsChosenOverTheRowsMakeTheMapping) {
    ColumnMappingDialog dialog(kGrid);
    // The captions are found, and the first rows shown under a list per column.
    EXPECT_EQ(dialog.headerRow()->value(), 3);
    ASSERT_EQ(dialog.table()->columnCount(), 4);
    EXPECT_EQ(dialog.table()->item(3, 1)->text(), "Causale");
    EXPECT_FALSE(dialog.acceptButton()->isEnabled());
    EXPECT_FALSE(dialog.problem()->text().isEmpty());

    const ColumnRole roles[] = {ColumnRole::Booking, ColumnRole::Description, ColumnRole::Debit,
                                ColumnRole::Credit};
    for (int c = 0; c < 4; ++c)
        dialog.roleList(c)->setCurrentIndex(indexOf(dialog.roleList(c), roles[c]));
    EXPECT_TRUE(dialog.acceptButton()->isEnabled());
    EXPECT_TRUE(dialog.problem()->text().isEmpty());
    // The rows say month first and decimal points; the user may say otherwise.
    EXPECT_EQ(dialog.dateOrder()->currentIndex(), 1);
    EXPECT_EQ(dialog.decimalMark()->currentIndex(), 1);
    ColumnMapping expected = mappingOf(kGrid, 2, std::vector<ColumnRole>(roles, roles + 4));
    EXPECT_EQ(dialog.mapping(), expected);
    dialog.decimalMark()->setCurrentIndex(0);
    expected.figures = DecimalMark::Comma;
    EXPECT_EQ(dialog.mapping(), expected);

    // A blank row cannot be the captions.
    dialog.headerRow()->setValue(2);
    EXPECT_FALSE(dialog.acceptButton()->isEnabled());
}

TEST(ColumnMappingDialog, StatusAndFeeColumnsAreOffered) {
    const CellGrid grid = {{"Data", "Descrizione", "Importo", "Costo", "Stato"},
                           {"03/01/2026", "CAFFE", "-1,50", "0,10", "COMPLETATO"},
                           {"04/01/2026", "TRENO", "-9,00", "0,00", "In attesa"}};
    ColumnMappingDialog dialog(grid);
    const ColumnRole roles[] = {ColumnRole::Booking, ColumnRole::Description, ColumnRole::Amount,
                                ColumnRole::Fee, ColumnRole::Status};
    for (int c = 0; c < 5; ++c) {
        ASSERT_GE(indexOf(dialog.roleList(c), roles[c]), 0);
        dialog.roleList(c)->setCurrentIndex(indexOf(dialog.roleList(c), roles[c]));
    }
    EXPECT_TRUE(dialog.acceptButton()->isEnabled());
    EXPECT_EQ(dialog.mapping().roles, std::vector<ColumnRole>(roles, roles + 5));
    EXPECT_EQ(dialog.roleList(4)->currentText(), "Stato");
    EXPECT_EQ(dialog.roleList(3)->currentText(), "Commissione");
}

TEST(ColumnMappingDialog, AFileWithoutCaptionsHasNoCaptionRow) {
    const CellGrid grid = {{"03/01/2026", "CAFFE", "-1,50"}, {"04/01/2026", "TRENO", "-9,00"}};
    ColumnMappingDialog dialog(grid);
    // Found by itself: the first row already holds a date and a figure.
    EXPECT_EQ(dialog.headerRow()->value(), 0);
    EXPECT_EQ(dialog.headerRow()->text(), "nessuna");
    const ColumnRole roles[] = {ColumnRole::Booking, ColumnRole::Description, ColumnRole::Amount};
    for (int c = 0; c < 3; ++c)
        dialog.roleList(c)->setCurrentIndex(indexOf(dialog.roleList(c), roles[c]));
    EXPECT_TRUE(dialog.acceptButton()->isEnabled());
    EXPECT_TRUE(dialog.mapping().headerless());
    EXPECT_EQ(dialog.mapping(), mappingOf(grid, kNoHeaderRow, std::vector(roles, roles + 3)));
    EXPECT_EQ(firstRowOf(grid, dialog.mapping()), std::optional<std::size_t>(0));
    // The first row as captions is the user's choice too.
    dialog.headerRow()->setValue(1);
    EXPECT_FALSE(dialog.mapping().headerless());
    EXPECT_EQ(dialog.table()->item(1, 1)->font().bold(), true);
}

}  // namespace
}  // namespace zup::statements
