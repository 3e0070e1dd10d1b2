/*
 * Serves a browse source's cells to Qt views on demand. data() checks for a source, a prior
 * failure and a valid index, then cell() reads text or a bitmap name for the asked row and column.
 * Any exception from the source sets failed_, which blanks every cell until reload() clears it,
 * and readFailed() passes the error to onReadFailure later, from the event loop. Bitmap names
 * become icons through a cache that fills on first use. setColumns() and reload() both reset the
 * model, so views drop what they hold of rows and headers.
 */
#include "ui/browse_model.h"

#include <QTimer>

#include "ui/icons.h"

namespace zup::ui {

namespace {

// Center and Right get their own flags; any other alignment falls to the default branch, left and
// vertically centred.
Qt::Alignment qtAlignment(support::Alignment alignment) {
    switch (alignment) {
        case support::Alignment::Center:
            return Qt::AlignCenter;
        case support::Alignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

BrowseModel::BrowseModel(QObject* parent) : QAbstractTableModel(parent) {}

void BrowseModel::setColumns(std::vector<support::BrowseColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void BrowseModel::reload(const support::BrowseSource* source) {
    beginResetModel();
    source_ = source;
    // The row count is read once and kept in rows_, so later changes in the source stay unseen
    // until reload runs again; a null source gives zero rows.
    rows_ = source_ ? source_->rowCount() : 0;
    // Clearing failed_ inside the reset lets a reloaded source show its cells again after an
    // earlier read failure.
    failed_ = false;
    endResetModel();
}

int BrowseModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : rows_;
}

int BrowseModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const {
    // Once failed_ is set, cell() is not called again until reload, so a damaged source is read at
    // most once per failure.
    if (!source_ || failed_ || !index.isValid()) return {};
    try {
        return cell(index, role);
    } catch (...) {
        // The exception is kept as an exception_ptr so the handler can rethrow it later, outside
        // this call.
        readFailed(std::current_exception());
        return {};
    }
}

void BrowseModel::readFailed(std::exception_ptr error) const {
    failed_ = true;
    // Not from inside the paint: whoever hears of it shows messages and may close the view.
    QTimer::singleShot(0, this, [this, error] {
        // No handler set: the failure only blanks the rows.
        if (onReadFailure) onReadFailure(error);
    });
}

QVariant BrowseModel::cell(const QModelIndex& index, int role) const {
    // The column comes from a valid index of this model, which columnCount bounds by columns_.
    const support::BrowseColumn& column = columns_[index.column()];
    switch (role) {
        case Qt::DisplayRole:
            // Bitmap columns give no text and text columns no decoration, so a cell shows one or
            // the other.
            if (column.bitmap) return {};
            return QString::fromStdString(source_->cellText(index.row(), index.column()));
        case Qt::DecorationRole:
            if (!column.bitmap) return {};
            return bitmap(source_->cellBitmap(index.row(), index.column()));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(qtAlignment(column.alignment));
        default:
            return {};
    }
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(columns_[section].header);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(qtAlignment(columns_[section].alignment));
    return {};
}

QIcon BrowseModel::bitmap(const std::string& name) const {
    // An empty name gives a null icon and is never cached.
    if (name.empty()) return {};
    const QString key = QString::fromStdString(name);
    auto found = bitmaps_.find(key);
    // On a miss, whatever programIcon returns is stored, so each distinct name is looked up only
    // once per model.
    if (found == bitmaps_.end()) found = bitmaps_.insert(key, programIcon(key));
    return *found;
}

}  // namespace zup::ui
