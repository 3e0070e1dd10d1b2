#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "statements/import_memory.h"
#include "statements/statement_row.h"

namespace zup::statements {

// A live movement of the account that a row of a statement could stand for again, whatever
// wrote it: typed by hand, or imported from this file or from another format of the same bank.
struct AccountMovement {
    Date date{};
    Amount amount{};
    Date valueDate{};
    std::string cheque{};    // ASSEGNO, trimmed
    std::string category{};  // CAUSALE, trimmed, UTF-8: what the review shows a row imported
};
using AccountMovements = std::vector<AccountMovement>;

// The days a probable duplicate may be away from the movement of the account.
inline constexpr int kDuplicateDays = 4;

// What a row not imported before is compared by.
struct DuplicateQuery {
    Date booking{};
    Amount amount{};
    Date valueDate{};    // the bank's; empty when the file has none
    std::string cheque;  // empty when the row is no cheque
};

// Finds the rows of a statement that a movement of the account already stands for. Each
// movement stands for one row at most: two identical payments need two movements.
class DuplicateCheck {
  public:
    DuplicateCheck(AccountMovements movements, const ImportMemory& memory);

    // Takes the movement written for a row imported before, so that it is not counted for
    // another row of the file: a statement imported again with one row more offers that row.
    // The movement taken; null when the account no longer has one of that day and amount.
    const AccountMovement* takeImported(Date date, Amount amount, Date valueDate);

    // For each row, why it is a probable duplicate; empty when it is not. A cheque goes by its
    // number and amount however long before the movement was written; then the rows take a
    // movement of the same amount within `kDuplicateDays`, the nearest days first over all the
    // rows, one that does not tell another story: a cheque of another number, or, for a
    // movement imported, another value date of the bank's.
    std::vector<std::string> reasons(const std::vector<DuplicateQuery>& rows);

  private:
    struct Group {
        std::vector<std::size_t> movements;
        bool imported = false;  // every movement of the day and amount came from an import
    };
    bool fits(const DuplicateQuery& row, std::size_t movement, const Group& group) const;
    std::string chequeReason(const DuplicateQuery& row);
    std::string dayReason(const DuplicateQuery& row, int day);

    AccountMovements movements_;
    std::vector<bool> taken_;
    std::map<std::pair<Date, Amount>, Group> groups_;
    std::unordered_map<std::string, std::vector<std::size_t>> cheques_;  // by number's digits
};

}  // namespace zup::statements
