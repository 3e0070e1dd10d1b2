#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <vector>

#include "support/forms/browse_source.h"

namespace zup::ui {

// A browse source seen by Qt's item views: cells are asked for only when a view paints them,
// so the size of the source does not matter.
class BrowseModel : public QAbstractTableModel {
  public:
    explicit BrowseModel(QObject* parent = nullptr);

    void setColumns(std::vector<support::BrowseColumn> columns);
    const std::vector<support::BrowseColumn>& columns() const { return columns_; }
    // Reads the number of rows again: after the source changed, or for another source.
    void reload(const support::BrowseSource* source);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QIcon bitmap(const std::string& name) const;

    const support::BrowseSource* source_ = nullptr;
    std::vector<support::BrowseColumn> columns_;
    int rows_ = 0;
    mutable QHash<QString, QIcon> bitmaps_;
};

}  // namespace zup::ui
