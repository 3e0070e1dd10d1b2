/*
 * Presents a form's combo items as a list model that holds only a pointer and a change count;
 * show() resets only when the list or its count differs, and data() converts one row's text on
 * request.
 */
#include "ui/combo_items_model.h"

namespace zup::ui {

void ComboItemsModel::show(const support::ComboItems& items, std::uint64_t changes) {
    // Same list at the same change count: no reset, so the view keeps its state.
    if (items_ == &items && changes_ == changes) return;
    beginResetModel();
    items_ = &items;
    changes_ = changes;
    endResetModel();
}

int ComboItemsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !items_ ? 0 : static_cast<int>(items_->size());
}

QVariant ComboItemsModel::data(const QModelIndex& index, int role) const {
    if (!items_ || !index.isValid() || index.row() >= rowCount()) return {};
    // Display and edit roles give the same text.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return QString::fromStdString((*items_)[static_cast<std::size_t>(index.row())]);
}

}  // namespace zup::ui
