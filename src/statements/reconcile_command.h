#pragma once

#include <string>

#include "statements/import_command.h"
#include "statements/reconciliation.h"
#include "support/storage/work_area.h"

namespace zup::statements {

// Where the user looks at a reconciliation: the three lists, the value dates that differ, the
// balances and their difference, with a place to type the bank's closing balance when the file
// has none (through `Reconciliation::typeBankBalance`).
class ReconcileReview {
  public:
    enum class Choice {
        Close,    // nothing more
        AddRows,  // the rows on the statement only go to the import review
        Confirm   // the day and balance reconciled to are stored
    };
    virtual ~ReconcileReview() = default;
    // Confirm comes only once `reconciliationAgreed` said yes, asked while the review was still
    // in front of the user.
    virtual Choice show(Reconciliation& reconciliation) = 0;
};

// Whether the reconciliation may be stored: not without the bank's balance (the user is told),
// and when the balances differ only if the user says so.
bool reconciliationAgreed(const Reconciliation& reconciliation);

// "Riconcilia con estratto conto...": asks for a statement file, reads it as the import does
// (the columns of a file no layout or mapping fits set through `importReview`) and checks it
// against the account open in `area`. The rows on the statement only may be added through
// `importReview`, with those rows alone chosen, after which the check is shown again; confirming
// stores the statement's last day and the bank's balance, asking first when the difference is
// not zero. `progress` shows the reading and the adding, which the user may stop. True when
// movements were written or the reconciliation stored.
bool RICONCILIA(support::WorkArea& area, const std::string& basePath, ReconcileReview& review,
                ImportReview& importReview, ImportProgress& progress);

inline constexpr const char* kNoBankBalanceMessage =
    "Indicare il saldo finale della banca:;l'estratto conto non lo riporta.";

}  // namespace zup::statements
