#include "support/calendar_names.h"

namespace zup::support {

int MDAYS(Date date) {
    return date.isEmpty() ? 0 : daysInMonth(date.year(), date.month());
}

std::string CDAY(Date date) {
    static const char* const kDays[] = {"Domenica", "Lunedì",  "Martedì", "Mercoledì",
                                        "Giovedì",  "Venerdì", "Sabato"};
    return date.isEmpty() ? std::string() : kDays[date.dow() - 1];
}

std::optional<std::string> CMNT(int month) {
    static const char* const kMonths[] = {"",        "Gennaio",  "Febbraio", "Marzo",  "Aprile",
                                          "Maggio",  "Giugno",   "Luglio",   "Agosto", "Settembre",
                                          "Ottobre", "Novembre", "Dicembre"};
    if (month < 0 || month > 12) return std::nullopt;
    return kMonths[month];
}

std::string CMNT(Date date) {
    return *CMNT(date.month());
}

}  // namespace zup::support
