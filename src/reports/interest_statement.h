#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reports/interest_rate.h"
#include "support/amount.h"
#include "support/date.h"

namespace zup::reports {

// Sums of cents × days: a large balance over centuries outgrows 64 bits long before any money
// figure of the statement does.
__extension__ typedef __int128 WideSum;

// The days the statement covers, both ends included.
struct InterestPeriod {
    support::Date from{};
    support::Date to{};
    int days() const { return to - from + 1; }
};

// Why a period cannot be computed (empty date, end before start), or nullopt when it can.
std::optional<std::string> periodRefusal(const InterestPeriod& period);

// Yearly rates in percent: on the days the balance is positive, and on those it is negative.
struct InterestRates {
    InterestRate credit{};
    InterestRate debit{};
};

// What the statement reads of a live movement.
struct InterestMovement {
    support::Date date{};
    support::Date valueDate{};
    support::Amount amount{};
};

// A value date of the period from which the value-date balance holds for `days` days; the
// first row is the period's first day. Numbers are balance × days, kept in cents × days so that
// nothing is lost before the totals are rounded.
struct InterestRow {
    support::Date valueDate{};
    support::Amount balance{};
    int days = 0;
    WideSum creditCentDays = 0;
    WideSum debitCentDays = 0;
};

// The interest and stamp-duty statement of a period: numbers in euros × days, rounded to the
// unit; money in cents; every rounding half away from zero.
struct InterestStatement {
    InterestPeriod period{};
    InterestRates rates{};
    std::vector<InterestRow> rows{};
    WideSum creditNumbers = 0;
    WideSum debitNumbers = 0;
    support::Amount creditInterest{};
    support::Amount debitInterest{};  // a positive figure
    support::Amount withholding{};
    support::Amount averageBalance{};
    support::Amount stampDuty{};
};

// The average balance above which the stamp duty is due, and the duty of a whole year.
inline constexpr support::Amount kStampDutyThreshold = support::Amount::fromCents(500000);
inline constexpr support::Amount kYearlyStampDuty = support::Amount::fromCents(3420);

// The statement of a valid period, from the carried-over balance and the live movements in any
// order. The value-date balance of a day counts the movements whose value date is not later than
// that day; the average balance counts them by their operation date instead.
InterestStatement computeInterestStatement(support::Amount carried,
                                           const std::vector<InterestMovement>& movements,
                                           const InterestPeriod& period,
                                           const InterestRates& rates);

}  // namespace zup::reports
