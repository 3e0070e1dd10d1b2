#pragma once

#include <QTableView>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "support/forms/browse_source.h"

namespace zup::ui {

class BrowseModel;

// A browse list: rows of a browse source under column headers, with the columns' widths (in
// pixels) and alignments, bitmaps, lines between cells, one current row, always the one
// highlighted, and Enter or a double click to act on it. Home and End go to the first and
// last row. Only the rows on screen are ever read. A list that ends in an empty filler column
// of no width gives the room its window has beyond the columns to the last column shown.
class BrowseView : public QTableView {
    Q_OBJECT

  public:
    explicit BrowseView(QWidget* parent = nullptr);

    void setColumns(std::vector<support::BrowseColumn> columns);
    // Reads the rows of the source (again); the current row is gone until set.
    void setSource(const support::BrowseSource* source);
    int currentRow() const;  // -1: none
    // The current row when it shows highlighted, as the row a command may act on; -1: none.
    int selectedRow() const;
    void setCurrentRow(int row);

    // A printable character (codes 32 to 126) typed in the list: the row to move to, if any.
    std::function<std::optional<int>(char32_t)> typeAhead;

  signals:
    void rowActivated(int row);
    void currentRowChanged(int row);
    // The source could not give a row (a damaged table); the rows stay blank until the source
    // is set again. Comes after the paint that met the failure, never from inside it.
    void readFailed(std::exception_ptr error);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

  private:
    void applyColumnWidths();
    // The last column shown before a filler takes the viewport's room left by the others.
    void fillRow();

    BrowseModel* model_;
};

}  // namespace zup::ui
