/*
 * Wraps BrowseModel in a table view set up for browsing: whole-row single selection, no editing,
 * fixed row heights and a hidden vertical header. setColumns() swaps per-column delegates and then
 * widths, and setSource() reloads the model and reapplies widths; fillRow() lets the column before
 * a zero-width filler take the viewport's leftover room, again on every viewport resize. Enter
 * becomes rowActivated, plain printable keys go to typeAhead, and Home and End go to the first and
 * last row. Model read failures and current-row changes are re-emitted as the view's own signals.
 */
#include "ui/browse_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "ui/browse_model.h"

namespace zup::ui {

namespace {

// Side of a drawn bitmap in pixels, also the narrowest any column may be made.
constexpr int kBitmapSize = 16;

// Draws a bitmap column's picture centred in its cell, which may be no wider than the picture.
class BitmapDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // The style draws background, selection and focus with the icon removed, so it does not
        // place the icon at the left; the icon is then painted by hand.
        const QIcon icon = cell.icon;
        cell.icon = QIcon();
        cell.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        // The picture shrinks to the cell: a cell 12 wide and 20 high gives min(16, 12, 20) = 12,
        // a 12×12 icon centred on the cell.
        const int side = std::min({kBitmapSize, option.rect.width(), option.rect.height()});
        QRect target(0, 0, side, side);
        target.moveCenter(option.rect.center());
        icon.paint(painter, target);
    }
};

}  // namespace

// The model is parented to the view, so it lives exactly as long as the view.
BrowseView::BrowseView(QWidget* parent) : QTableView(parent), model_(new BrowseModel(this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    // Rows of one fixed height let the view place a million of them without measuring any.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 keeps a larger style minimum from raising the font-based default height set
    // next.
    verticalHeader()->setMinimumSectionSize(1);
    // Font line height plus four pixels: a 15-pixel font gives 19-pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    // A column can never be made narrower than a bitmap.
    horizontalHeader()->setMinimumSectionSize(kBitmapSize);
    // The model calls this from the event loop, so readFailed is never emitted during a paint.
    model_->onReadFailure = [this](std::exception_ptr error) { emit readFailed(error); };
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowActivated(index.row()); });
    // Connected after setModel, which replaces the selection model; an earlier connection would
    // watch the old one.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                emit currentRowChanged(current.isValid() ? current.row() : -1);
            });
}

void BrowseView::setColumns(std::vector<support::BrowseColumn> columns) {
    // Delegates are removed by the old column count first, so a bitmap delegate never stays on a
    // column that is now text.
    for (int column = 0; column < model_->columnCount(); ++column)
        setItemDelegateForColumn(column, nullptr);
    model_->setColumns(std::move(columns));
    for (int column = 0; column < model_->columnCount(); ++column)
        if (model_->columns()[column].bitmap)
            setItemDelegateForColumn(column, new BitmapDelegate(this));
    applyColumnWidths();
}

void BrowseView::applyColumnWidths() {
    const auto& columns = model_->columns();
    // A last column marked kRestOfRow stretches to fill, and the loop leaves its width to the
    // header.
    horizontalHeader()->setStretchLastSection(!columns.empty() &&
                                              columns.back().width == support::kRestOfRow);
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        const int width = columns[column].width;
        if (width == support::kRestOfRow) continue;
        // Width 0 hides a column; other widths that are not positive leave it shown at whatever
        // width it has.
        setColumnHidden(column, width == 0);
        if (width > 0) setColumnWidth(column, width);
    }
    fillRow();
}

void BrowseView::fillRow() {
    const auto& columns = model_->columns();
    // Applies only with at least two columns, the last a zero-width filler.
    if (columns.size() < 2 || columns.back().width != 0) return;
    const int last = static_cast<int>(columns.size()) - 2;
    // Columns 100, 200, 0 in an 800-pixel viewport: others is 100, so column 1 gets max(200, 700)
    // = 700.
    if (columns[last].width <= 0) return;
    int others = 0;
    for (int column = 0; column < last; ++column)
        others += std::max(columns[column].width, 0);
    // Never narrower than the column's own width when the viewport is small.
    setColumnWidth(last, std::max(columns[last].width, viewport()->width() - others));
}

bool BrowseView::viewportEvent(QEvent* event) {
    // Also when a scroll bar comes or goes and the viewport alone changes width.
    if (event->type() == QEvent::Resize) fillRow();
    return QTableView::viewportEvent(event);
}

void BrowseView::setSource(const support::BrowseSource* source) {
    model_->reload(source);
    // A model reset can return the header's sections to their defaults, so widths and hidden
    // columns are set again.
    applyColumnWidths();
}

int BrowseView::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

int BrowseView::selectedRow() const {
    const int row = currentRow();
    // The current index can remain after the selection is cleared; then this gives -1 while
    // currentRow does not.
    return row >= 0 && selectionModel()->isRowSelected(row) ? row : -1;
}

void BrowseView::setCurrentRow(int row) {
    // Out-of-range rows, -1 included, clear both the current index and the highlight.
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
        return;
    }
    // Same row: nothing moves and currentRowChanged is not emitted.
    if (row == currentRow()) return;
    // Keeps the current column, or column 0 when there is no current index (column -1).
    const int column = std::max(currentIndex().column(), 0);
    // setCurrentIndex goes through selectionCommand, so the new row is highlighted whole.
    setCurrentIndex(model_->index(row, column));
    scrollTo(currentIndex());
}

void BrowseView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Consumed even with no current row, so Enter never reaches the table's own handling.
        if (currentRow() >= 0) emit rowActivated(currentRow());
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Printable ASCII without Ctrl, Alt or Meta (Shift allowed) is consumed even when typeAhead is
    // unset or finds nothing, so the table's own keyboard search never runs.
    if (plain && text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126) {
        if (typeAhead) {
            // A row out of range clears the current row through setCurrentRow.
            if (const auto row = typeAhead(text[0].unicode())) setCurrentRow(*row);
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex BrowseView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const int rows = model_->rowCount();
    const int column = std::max(currentIndex().column(), 0);
    // With rows present, Home and End move to the first and last row in the current column instead
    // of along the row.
    if (rows > 0 && action == MoveHome) return model_->index(0, column);
    if (rows > 0 && action == MoveEnd) return model_->index(rows - 1, column);
    return QTableView::moveCursor(action, modifiers);
}

QItemSelectionModel::SelectionFlags BrowseView::selectionCommand(const QModelIndex& index,
                                                                 const QEvent*) const {
    // A click below the last row, or Ctrl with a click on the current row, would take the
    // highlight away and leave a current row that the user cannot see.
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    // Every valid index selects its row alone, whatever the modifiers, so the highlight and the
    // current row stay together.
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

}  // namespace zup::ui
