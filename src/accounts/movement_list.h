#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/forms/browse_source.h"
#include "support/forms/form_template.h"

namespace zup::accounts {

// The columns of an account window's movement list.
const std::vector<support::BrowseColumn>& movementColumns();

// The movements of an account's table in date-index order, as the account window lists them.
// Reading a row leaves the table's current record where it was; only rows on screen are read.
class MovementList : public support::BrowseSource {
  public:
    explicit MovementList(std::string alias) : alias_(std::move(alias)) {}

    int rowCount() const override;
    std::string cellText(int row, int column) const override;
    std::string cellBitmap(int row, int column) const override;

    // The row of the table's current record; nullopt at end of file.
    std::optional<int> currentRow() const;
    // Makes row `row` the table's current record.
    void goToRow(int row) const;
    // Forgets what was read, after the table changed.
    void invalidate() const { cached_.reset(); }

  private:
    struct Row {
        int row;
        std::vector<std::string> cells;
        bool moneyIn;
    };
    const Row& read(int row) const;

    std::string alias_;
    mutable std::optional<Row> cached_;
};

}  // namespace zup::accounts
