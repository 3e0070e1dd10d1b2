#include "reports/interest_statement.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reports/interest_rate.h"
#include "reports/interest_report.h"
#include "reports/interest_text.h"
#include "reports/sample_account.h"
#include "support/storage/work_area.h"

namespace {

using namespace zup::reports;
using zup::support::Amount;
using zup::support::Date;

Date day(const char* text) {
    return *Date::fromText(text);
}
Amount cents(std::int64_t value) {
    return Amount::fromCents(value);
}
InterestRate rate(const char* text) {
    return *InterestRate::fromText(text);
}

// Figures worked out by hand, day by day, from the account's movements.
struct Case {
    const char* name;
    std::int64_t carried;
    std::vector<InterestMovement> movements;
    const char *from, *to, *credit, *debit;
    std::int64_t creditNumbers, debitNumbers;
    std::int64_t creditInterest, debitInterest, withholding, average, stampDuty;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // 1.000,00 for 90 days: 90.000 x 1 / 36500 = 2,4657.
        {"positive",
         100000,
         {},
         "01/01/2026",
         "31/03/2026",
         "1",
         "0",  //
         90000,
         0,
         247,
         0,
         64,
         100000,
         0},
        // Value 100 x 10 days, -200 x 10, 300 x 11; book 100 x 9, -200 x 10, 300 x 12.
        {"crossing zero",
         10000,
         {{day("10/01/2026"), day("11/01/2026"), cents(-30000)},
          {day("20/01/2026"), day("21/01/2026"), cents(50000)}},
         "01/01/2026",
         "31/01/2026",
         "2",
         "10",  //
         4300,
         2000,
         24,
         55,
         6,
         8065,
         0},
        // Value before the period, inside it (booked before) and after it (booked inside).
        {"value dates before, inside and after",
         0,
         {{day("20/12/2025"), day("28/12/2025"), cents(100000)},
          {day("30/12/2025"), day("02/01/2026"), cents(50000)},
          {day("30/01/2026"), day("02/02/2026"), cents(-20000)}},
         "01/01/2026",
         "31/01/2026",
         "1,5",
         "0",  //
         46000,
         0,
         189,
         0,
         49,
         148710,
         0},
        // A carried-over debt paid off in the middle of the quarter.
        {"carried-over debit",
         -100000,
         {{day("15/02/2026"), day("15/02/2026"), cents(100000)}},
         "01/01/2026",
         "31/03/2026",
         "0",
         "12,5",  //
         0,
         45000,
         0,
         1541,
         0,
         -50000,
         0},
        // 154.999,69 numbers round up to the unit only at the end; 4.999,99 is under the threshold.
        {"average just under 5.000,00",
         500000,
         {{day("31/01/2026"), day("31/01/2026"), cents(-31)}},
         "01/01/2026",
         "31/01/2026",
         "0",
         "0",  //
         155000,
         0,
         0,
         0,
         0,
         499999,
         0},
        {"average exactly 5.000,00",
         500000,
         {},
         "01/01/2026",
         "31/01/2026",
         "0",
         "0",  //
         155000,
         0,
         0,
         0,
         0,
         500000,
         0},
        // 34,20 x 31 / 365 = 2,9047.
        {"average just over 5.000,00",
         500001,
         {},
         "01/01/2026",
         "31/01/2026",
         "0",
         "0",  //
         155000,
         0,
         0,
         0,
         0,
         500001,
         290},
        // 366 days: 34,20 x 366 / 365 = 34,2937; 3.660.000 x 0,25 / 36500 = 25,0685.
        {"leap year",
         1000000,
         {},
         "01/01/2024",
         "31/12/2024",
         "0,25",
         "0",  //
         3660000,
         0,
         2507,
         0,
         652,
         1000000,
         3429},
        // Half a euro for one day is one number; 36.500 numbers at 0,005% are half a cent.
        {"halves round away from zero",
         -50,
         {},
         "01/01/2026",
         "01/01/2026",
         "0",
         "0",  //
         0,
         1,
         0,
         0,
         0,
         -50,
         0},
        {"half a cent of interest",
         10000,
         {},
         "01/01/2025",
         "31/12/2025",
         "0,005",
         "0",  //
         36500,
         0,
         1,
         0,
         0,
         10000,
         0},
    };
    return table;
}

TEST(InterestStatement, FiguresOfSmallAccountsMatchTheOnesWorkedOutByHand) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const InterestStatement s =
            computeInterestStatement(cents(c.carried), c.movements, {day(c.from), day(c.to)},
                                     {rate(c.credit), rate(c.debit)});
        EXPECT_EQ(s.creditNumbers, c.creditNumbers);
        EXPECT_EQ(s.debitNumbers, c.debitNumbers);
        EXPECT_EQ(s.creditInterest, cents(c.creditInterest));
        EXPECT_EQ(s.debitInterest, cents(c.debitInterest));
        EXPECT_EQ(s.withholding, cents(c.withholding));
        EXPECT_EQ(s.averageBalance, cents(c.average));
        EXPECT_EQ(s.stampDuty, cents(c.stampDuty));
    }
}

TEST(InterestStatement, RowsAreThePeriodsFirstDayAndEachValueDateThatChangesTheBalance) {
    const std::vector<InterestMovement> movements = {
        {day("03/01/2026"), day("05/01/2026"), cents(-30000)},
        // Two movements that cancel out on one value date change nothing.
        {day("09/01/2026"), day("09/01/2026"), cents(2500)},
        {day("09/01/2026"), day("09/01/2026"), cents(-2500)},
        {day("10/01/2026"), day("12/01/2026"), cents(50000)},
    };
    const InterestStatement s = computeInterestStatement(
        cents(10000), movements, {day("01/01/2026"), day("15/01/2026")}, {});
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0].valueDate, day("01/01/2026"));
    EXPECT_EQ(s.rows[0].balance, cents(10000));
    EXPECT_EQ(s.rows[0].days, 4);
    EXPECT_EQ(s.rows[0].creditCentDays, 40000);
    EXPECT_EQ(s.rows[1].valueDate, day("05/01/2026"));
    EXPECT_EQ(s.rows[1].balance, cents(-20000));
    EXPECT_EQ(s.rows[1].days, 7);
    EXPECT_EQ(s.rows[1].debitCentDays, 140000);
    EXPECT_EQ(s.rows[2].valueDate, day("12/01/2026"));
    EXPECT_EQ(s.rows[2].balance, cents(30000));
    EXPECT_EQ(s.rows[2].days, 4);  // to the period's end, inclusive
}

TEST(InterestStatement, TextEndsWithTheSevenLabelledTotalsInItalianFigures) {
    const InterestStatement s = computeInterestStatement(
        cents(123456789), {{day("10/01/2026"), day("11/01/2026"), cents(-124000000)}},
        {day("01/01/2026"), day("31/03/2026")}, {rate("0,75"), rate("9,5")});
    EXPECT_EQ(interestText(s),
              "SCALARE E INTERESSI dal 01/01/2026 al 31/03/2026 (90 giorni)\r\n"
              "Tasso creditore: 0,75%   Tasso debitore: 9,5%\r\n"
              "\r\n"
              "Valuta                 Saldo  Giorni  Numeri creditori   Numeri debitori\r\n"
              "01/01/2026      1.234.567,89      10        12.345.679                 0\r\n"
              "11/01/2026         -5.432,11      80                 0           434.569\r\n"
              "\r\n"
              "Numeri creditori: 12.345.679\r\n"
              "Numeri debitori: 434.569\r\n"
              "Interessi creditori: 253,68\r\n"
              "Interessi debitori: 113,11\r\n"
              "Ritenuta fiscale 26%: 65,96\r\n"
              "Giacenza media: 118.567,89\r\n"
              "Imposta di bollo: 8,43");
}

TEST(InterestStatement, TheHeadingCountsTheDaysInAgreement) {
    for (const auto& [to, days] : std::vector<std::pair<const char*, const char*>>{
             {"01/01/2026", "(1 giorno)"}, {"02/01/2026", "(2 giorni)"}}) {
        const InterestStatement s =
            computeInterestStatement(cents(100), {}, {day("01/01/2026"), day(to)}, {});
        EXPECT_EQ(interestText(s).substr(0, interestText(s).find('\r')),
                  std::string("SCALARE E INTERESSI dal 01/01/2026 al ") + to + " " + days);
    }
}

// 100 billion euros from the first day to the last the program knows: cents × days pass 2^63.
TEST(InterestStatement, AHugeBalanceOverTheWholeCalendarKeepsEveryFigureExact) {
    constexpr std::int64_t kBalance = 10'000'000'000'000;
    const WideSum centDays = WideSum(kBalance) * 3'652'059;
    for (const std::int64_t sign : {1, -1}) {
        SCOPED_TRACE(sign);
        const InterestStatement s = computeInterestStatement(cents(sign * kBalance), {},
                                                             {day("01/01/0001"), day("31/12/9999")},
                                                             {rate("1"), rate("1")});
        ASSERT_EQ(s.rows.size(), 1u);
        EXPECT_TRUE(s.rows[0].creditCentDays == (sign > 0 ? centDays : 0));
        EXPECT_TRUE(s.rows[0].debitCentDays == (sign < 0 ? centDays : 0));
        EXPECT_TRUE((sign > 0 ? s.creditNumbers : s.debitNumbers) == 365'205'900'000'000'000);
        EXPECT_EQ(sign > 0 ? s.creditInterest : s.debitInterest, cents(1'000'564'109'589'041));
        EXPECT_EQ(s.withholding, cents(sign > 0 ? 260'146'668'493'151 : 0));
        EXPECT_EQ(s.averageBalance, cents(sign * kBalance));
        EXPECT_EQ(s.stampDuty, cents(sign > 0 ? 34'219'293 : 0));
        // The row's numbers and the total.
        const std::string text = interestText(s);
        const std::string numbers = "365.205.900.000.000.000";
        EXPECT_NE(text.find(numbers), text.rfind(numbers)) << text;
        EXPECT_NE(text.find((sign > 0 ? "Numeri creditori: " : "Numeri debitori: ") + numbers),
                  std::string::npos)
            << text;
    }
}

TEST(InterestStatement, PeriodsWithoutBothDatesOrEndingBeforeTheyStartAreRefused) {
    EXPECT_FALSE(periodRefusal({day("01/01/2026"), day("01/01/2026")}));
    EXPECT_TRUE(periodRefusal({Date(), day("01/01/2026")}));
    EXPECT_TRUE(periodRefusal({day("01/01/2026"), Date()}));
    EXPECT_EQ(periodRefusal({day("02/01/2026"), day("01/01/2026")}),
              "La data di fine precede quella di inizio del periodo.");
}

TEST(InterestRate, TypedRatesAreReadExactlyWithTheDecimalComma) {
    struct RateCase {
        const char* text;
        std::optional<std::int64_t> units;
    };
    for (const RateCase& c : std::vector<RateCase>{{"0", 0},
                                                   {"", 0},
                                                   {" 2,5 ", 25000},
                                                   {"0,0125", 125},
                                                   {"100", 1000000},
                                                   {"100,0001", std::nullopt},
                                                   {"0,00001", std::nullopt},
                                                   {"2.5", 25000},
                                                   {"0.125", 1250},
                                                   {"abc", std::nullopt},
                                                   {"-1", std::nullopt},
                                                   {",", std::nullopt},
                                                   {"1,2,3", std::nullopt},
                                                   {"99999999999999999999", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        const auto read = InterestRate::fromText(c.text);
        ASSERT_EQ(read.has_value(), c.units.has_value());
        if (read) {
            EXPECT_EQ(read->units(), *c.units);
        }
    }
    EXPECT_EQ(rate("2,50").toText(), "2,5");
    EXPECT_EQ(rate("12").toText(), "12");
    EXPECT_EQ(rate("0,0125").toText(), "0,0125");
}

TEST(InterestStatement, TheAccountsLiveMovementsAndCarriedOverBalanceCount) {
    zup::testing::SampleAccount account("interest");
    account.setSettings(cents(100000), "Banca", "IT60X0542811101000000123456");
    account.addMovement(day("10/01/2026"), -30000, day("11/01/2026"));
    account.addMovement(day("12/01/2026"), 99999, day("12/01/2026"));
    account.table().setDeleted(true);
    account.table().goTo(1);
    const auto s = readInterestStatement(account.table(), account.base(),
                                         {day("01/01/2026"), day("31/01/2026")}, {});
    ASSERT_TRUE(s);
    // 1.000,00 x 10 days + 700,00 x 21 days; the deleted movement is not there.
    EXPECT_EQ(s->creditNumbers, 24700);
    EXPECT_EQ(account.table().recno(), 1u);
}

}  // namespace
