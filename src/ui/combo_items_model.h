#pragma once

#include <QAbstractListModel>
#include <cstdint>

#include "support/forms/combo_items.h"

namespace zup::ui {

// The items of a form's combo box as the combo's model: a row's text is converted when the view
// asks for it, so that a list of many thousand notes costs nothing until it is scrolled through.
// The model reads the form's own list, which outlives the combo box.
class ComboItemsModel : public QAbstractListModel {
  public:
    explicit ComboItemsModel(QObject* parent) : QAbstractListModel(parent) {}

    // Shows `items` at their `changes`-th state; nothing to do when that is what is shown.
    void show(const support::ComboItems& items, std::uint64_t changes);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    const support::ComboItems* items_ = nullptr;
    std::uint64_t changes_ = 0;
};

}  // namespace zup::ui
