#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "statements/import_memory.h"
#include "statements/statement_row.h"

namespace zup::statements {

// A live movement of the account as the reconciliation compares it; texts in UTF-8.
struct BookMovement {
    std::uint32_t recno = 0;
    Date date{};
    Date valueDate{};
    Amount amount{};
    std::string category{};
    std::string cheque{};
    std::string note{};
};

// What told a booked row of the statement and a movement of the books apart from the others.
enum class MatchBasis { Imported, Cheque, AmountAndDate };

// "importazione", "assegno", "importo e data".
const char* basisText(MatchBasis basis);

struct MatchedRow {
    StatementRow row{};
    BookMovement movement{};
    MatchBasis basis = MatchBasis::AmountAndDate;

    // The bank gave a value date and ours is another.
    bool valueDateDiffers() const;
};

// A row of the statement that is no booked movement, with why, in the user's words.
struct DiscardedRow {
    StatementRow row{};
    std::string reason{};
};

// The movements of the books a reconciliation needs: those a booked row of the statement could
// match, and the balance of the books at the statement's last day.
struct Books {
    std::vector<BookMovement> movements{};
    Amount balanceAtLast{};  // carried-over balance and every live movement up to the last day
};

// The days a movement typed by hand may be away from the bank's booking date.
inline constexpr int kMatchDays = 4;

// A statement checked against the books: each booked row matched to one movement at most and
// each movement to one row (two identical payments are two movements), first through the import
// memory (a remembered row and the movement written for it), then a cheque by its number (the
// file's, else the one its description carries) and amount, then by amount and booking date within
// `kMatchDays`, the nearest days first.
class Reconciliation {
  public:
    Reconciliation(const Statement& statement, const Books& books, const ImportMemory& memory);

    // First and last booking day of the statement's booked rows; empty when it has none.
    Date first() const { return first_; }
    Date last() const { return last_; }
    const std::string& layout() const { return layout_; }

    const std::vector<MatchedRow>& matched() const { return matched_; }
    const std::vector<StatementRow>& statementOnly() const { return statementOnly_; }
    // Unmatched movements of the books dated within the statement's first and last day.
    const std::vector<BookMovement>& booksOnly() const { return booksOnly_; }
    std::vector<MatchedRow> valueDateDifferences() const;
    // The rows that are no booked movement (balances, totals, pending, unreadable...), in file
    // order.
    const std::vector<DiscardedRow>& discarded() const { return discarded_; }
    // The rows among them that look like movements but could not be compared: unreadable, or
    // in another currency.
    std::size_t unreadCount() const { return unread_; }

    // The bank's closing balance: the file's, else the one typed by the user (nothing while
    // what was typed is not a figure); a typed one never replaces the file's.
    std::optional<Amount> bankBalance() const { return bankBalance_; }
    bool balanceFromFile() const { return balanceFromFile_; }
    void typeBankBalance(std::optional<Amount> balance) {
        if (!balanceFromFile_) bankBalance_ = balance;
    }
    Amount bookBalance() const { return bookBalance_; }
    // Bank minus books; nothing until the bank's balance is known.
    std::optional<Amount> difference() const;
    // The difference is zero and every row and movement of the period matched: none that could
    // not be read.
    bool agrees() const;

  private:
    struct Candidate;
    void match(std::vector<Candidate>& rows, const std::vector<BookMovement>& movements);

    std::string layout_;
    Date first_{}, last_{};
    std::vector<MatchedRow> matched_;
    std::vector<StatementRow> statementOnly_;
    std::vector<BookMovement> booksOnly_;
    std::vector<DiscardedRow> discarded_;
    std::size_t unread_ = 0;
    std::optional<Amount> bankBalance_;
    bool balanceFromFile_ = false;
    Amount bookBalance_{};
};

}  // namespace zup::statements
