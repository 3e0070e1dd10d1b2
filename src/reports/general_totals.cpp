#include "reports/general_totals.h"

#include <string_view>
#include <vector>

#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "reports/movement_pass.h"
#include "support/number_format.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"

namespace zup::reports {

namespace {

// Case-sensitive, and a category that goes on with further words is a security all the same.
bool isSecurities(std::string_view category) {
    return category.starts_with("Acquisto titoli") || category.starts_with("Vendita titoli");
}

}  // namespace

GeneralTotals sumMovements(support::WorkArea& area, support::Amount carried) {
    // Sums of whole cents: the parts add up to the same figures in any order.
    std::vector<GeneralTotals> parts = gatherMovements(
        area, [] { return GeneralTotals{}; },
        [](GeneralTotals& part, const support::RecordView& record, const MovementFields& fields) {
            const support::Amount amount = record.amount(fields.amount);
            part.balance += amount;
            ++part.operations;
            if (amount > support::Amount())
                part.credit += amount;
            else
                part.debit -= amount;
            if (!isSecurities(record.text(fields.category))) part.netOfSecurities += amount;
        });
    GeneralTotals totals;
    totals.balance = carried;
    for (const GeneralTotals& part : parts) {
        totals.operations += part.operations;
        totals.credit += part.credit;
        totals.debit += part.debit;
        totals.netOfSecurities += part.netOfSecurities;
        totals.balance += part.balance;
    }
    return totals;
}

std::optional<GeneralTotals> computeGeneralTotals(support::WorkArea& area,
                                                  const std::string& basePath) {
    std::optional<GeneralTotals> totals;
    try {
        const support::Amount carried =
            accounts::AccountValues(accounts::readAccountSettings(basePath)).carriedBalance();
        support::underErrorRule([&] { totals = sumMovements(area, carried); });
    } catch (const support::AbortSignal&) {
        totals.reset();
    }
    return totals;
}

std::string totalsText(const GeneralTotals& totals) {
    using support::ENSTR;
    using support::ESSTR;
    const auto signedFigure = [](support::Amount value) {
        return ESSTR(value, std::nullopt, true);
    };
    return "TOTALI GENERALI\r\n"
           "\r\n"
           "Totale operazioni:            " +
           support::NSTR(totals.operations) +
           "\r\n"
           "Totale movimenti avere:       " +
           ENSTR(totals.credit) +
           "\r\n"
           "Totale movimenti dare:        " +
           ENSTR(totals.debit) +
           "\r\n"
           "Sbilancio movimenti:          " +
           signedFigure(totals.imbalance()) +
           "\r\n"
           "Sbilancio al netto titoli:    " +
           signedFigure(totals.netOfSecurities) +
           "\r\n"
           "\r\n"
           "Saldo:                        " +
           signedFigure(totals.balance);
}

}  // namespace zup::reports
