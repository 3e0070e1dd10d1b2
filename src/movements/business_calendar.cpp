#include "movements/business_calendar.h"

namespace zup::movements {

namespace {

constexpr int kSunday = 1;
constexpr int kSaturday = 7;

struct DayMonth {
    int day, month;
};

constexpr DayMonth kFixedHolidays[] = {
    {1, 1},    // Capodanno
    {6, 1},    // Epifania
    {25, 4},   // Liberazione
    {1, 5},    // Festa del lavoro
    {2, 6},    // Festa della Repubblica
    {15, 8},   // Assunzione
    {1, 11},   // Ognissanti
    {8, 12},   // Immacolata
    {25, 12},  // Natale
    {26, 12},  // Santo Stefano
};

bool isFixedHoliday(Date date) {
    for (const auto& holiday : kFixedHolidays)
        if (holiday.day == date.day() && holiday.month == date.month()) return true;
    return false;
}

}  // namespace

Date EASTER(int year) {
    // Anonymous Gregorian computus (Meeus/Jones/Butcher).
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int t = h + l - 7 * m + 114;
    return Date::fromYmd(year, t / 31, t % 31 + 1).value_or(Date());
}

Date EASTER(Date date) {
    return date.isEmpty() ? Date() : EASTER(date.year());
}

bool ISFEST(Date date, bool saturdayIsHoliday) {
    if (date.isEmpty()) return false;
    if (isFixedHoliday(date)) return true;
    if (date == EASTER(date.year()) + 1) return true;
    const int dow = date.dow();
    return dow == kSunday || (saturdayIsHoliday && dow == kSaturday);
}

}  // namespace zup::movements
