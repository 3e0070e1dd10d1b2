#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <exception>
#include <functional>
#include <vector>

#include "support/forms/browse_source.h"

namespace zup::ui {

// A browse source seen by Qt's item views: cells are asked for only when a view paints them,
// so the size of the source does not matter. A source that fails to give a cell (a damaged
// table) leaves the rows blank until it is reloaded, and its error goes to `onReadFailure`
// once the paint is over: nothing may be thrown across Qt's event loop.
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

    std::function<void(std::exception_ptr)> onReadFailure;

  private:
    QVariant cell(const QModelIndex& index, int role) const;
    void readFailed(std::exception_ptr error) const;
    QIcon bitmap(const std::string& name) const;

    const support::BrowseSource* source_ = nullptr;
    std::vector<support::BrowseColumn> columns_;
    int rows_ = 0;
    mutable bool failed_ = false;
    mutable QHash<QString, QIcon> bitmaps_;
};

}  // namespace zup::ui
