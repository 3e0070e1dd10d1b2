#include "reports/interest_statement.h"

#include <map>

namespace zup::reports {

namespace {

using Wide = WideSum;

// numerator / denominator rounded half away from zero; the denominator is positive.
Wide roundedQuotient(Wide numerator, Wide denominator) {
    const Wide magnitude = numerator < 0 ? -numerator : numerator;
    const Wide rounded = (2 * magnitude + denominator) / (2 * denominator);
    return numerator < 0 ? -rounded : rounded;
}

support::Amount centsOf(Wide cents) {
    return support::Amount::fromCents(static_cast<std::int64_t>(cents));
}

// The balance on the period's first day and its changes on the later days of the period,
// dating each movement by the date `dateOf` picks.
struct BalanceCourse {
    support::Amount opening{};
    std::map<support::Date, support::Amount> changes{};
};

template <typename DateOf>
BalanceCourse courseOf(support::Amount carried, const std::vector<InterestMovement>& movements,
                       const InterestPeriod& period, DateOf dateOf) {
    BalanceCourse course{carried, {}};
    for (const InterestMovement& movement : movements) {
        const support::Date date = dateOf(movement);
        if (date <= period.from)
            course.opening += movement.amount;
        else if (date <= period.to)
            course.changes[date] += movement.amount;
    }
    return course;
}

// Calls visit(first day, balance, days) for each stretch of days with one balance.
template <typename Visit>
void forEachStretch(const BalanceCourse& course, const InterestPeriod& period, Visit visit) {
    support::Date start = period.from;
    support::Amount balance = course.opening;
    for (const auto& [date, change] : course.changes) {
        // Movements that cancel out on a day leave the balance, and the row, as they were.
        if (change.isZero()) continue;
        visit(start, balance, date - start);
        start = date;
        balance += change;
    }
    visit(start, balance, period.to - start + 1);
}

std::vector<InterestRow> valueDateRows(const BalanceCourse& course, const InterestPeriod& period) {
    std::vector<InterestRow> rows;
    forEachStretch(course, period, [&](support::Date date, support::Amount balance, int days) {
        const Wide centDays = static_cast<Wide>(balance.cents()) * days;
        rows.push_back(
            {date, balance, days, centDays > 0 ? centDays : 0, centDays < 0 ? -centDays : 0});
    });
    return rows;
}

support::Amount averageOf(const BalanceCourse& course, const InterestPeriod& period) {
    Wide centDays = 0;
    forEachStretch(course, period, [&](support::Date, support::Amount balance, int days) {
        centDays += static_cast<Wide>(balance.cents()) * days;
    });
    return centsOf(roundedQuotient(centDays, period.days()));
}

// round(numbers × rate / 36500, 2) in cents, the rate in ten-thousandths of a percent.
support::Amount interestOf(Wide numbers, InterestRate rate) {
    constexpr Wide kDivisor = Wide(36500) * InterestRate::kScale / 100;
    return centsOf(roundedQuotient(numbers * rate.units(), kDivisor));
}

}  // namespace

std::optional<std::string> periodRefusal(const InterestPeriod& period) {
    if (period.from.isEmpty() || period.to.isEmpty())
        return "Indicare le date di inizio e di fine del periodo.";
    if (period.to < period.from) return "La data di fine precede quella di inizio del periodo.";
    return std::nullopt;
}

InterestStatement computeInterestStatement(support::Amount carried,
                                           const std::vector<InterestMovement>& movements,
                                           const InterestPeriod& period,
                                           const InterestRates& rates) {
    InterestStatement statement{.period = period, .rates = rates};
    statement.rows = valueDateRows(
        courseOf(carried, movements, period, [](const InterestMovement& m) { return m.valueDate; }),
        period);
    Wide credit = 0, debit = 0;
    for (const InterestRow& row : statement.rows) {
        credit += row.creditCentDays;
        debit += row.debitCentDays;
    }
    statement.creditNumbers = roundedQuotient(credit, 100);
    statement.debitNumbers = roundedQuotient(debit, 100);
    statement.creditInterest = interestOf(statement.creditNumbers, rates.credit);
    statement.debitInterest = interestOf(statement.debitNumbers, rates.debit);
    statement.withholding =
        centsOf(roundedQuotient(Wide(26) * statement.creditInterest.cents(), 100));
    statement.averageBalance = averageOf(
        courseOf(carried, movements, period, [](const InterestMovement& m) { return m.date; }),
        period);
    // Days over 365 even in a leap year: the duty is a yearly sum shared by days.
    if (statement.averageBalance > kStampDutyThreshold)
        statement.stampDuty =
            centsOf(roundedQuotient(Wide(kYearlyStampDuty.cents()) * period.days(), 365));
    return statement;
}

}  // namespace zup::reports
