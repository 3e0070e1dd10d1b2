#pragma once

#include <optional>
#include <string>

#include "support/date.h"

namespace zup::support {

int MDAYS(Date date);         // days of the date's month; 0 for the empty date
std::string CDAY(Date date);  // "Domenica" ... "Sabato"; "" for the empty date
std::optional<std::string> CMNT(
    int month);               // "Gennaio" ... "Dicembre"; "" for 0; none outside 0..12
std::string CMNT(Date date);  // the month of the date; "" for the empty date

}  // namespace zup::support
