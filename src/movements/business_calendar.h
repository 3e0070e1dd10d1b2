#pragma once

#include "support/date.h"

namespace zup::movements {

using support::Date;

// Easter Sunday of a year of the Gregorian calendar.
Date EASTER(int year);
Date EASTER(Date date);

// True for an Italian non-business day: the fixed national holidays, Easter Monday, Sundays
// and, when `saturdayIsHoliday` holds, Saturdays.
bool ISFEST(Date date, bool saturdayIsHoliday = true);

}  // namespace zup::movements
