#include "movements/value_date.h"

#include "movements/business_calendar.h"

namespace zup::movements {

namespace {

bool isNonBusinessDay(Date date) {
    return ISFEST(date, false);
}

}  // namespace

Date VALUTA(Date date, int offset) {
    const int step = offset < 0 ? -1 : 1;
    while (isNonBusinessDay(date))
        date += step;
    for (int remaining = offset < 0 ? -offset : offset; remaining > 0;) {
        date += step;
        if (!isNonBusinessDay(date)) --remaining;
    }
    return date;
}

MovementDates newMovementDates(Date operationDate, Date valueDate, int categoryOffset) {
    if (operationDate <= valueDate) return {operationDate, valueDate};
    valueDate = operationDate;
    operationDate -= categoryOffset;
    while (ISFEST(operationDate))
        operationDate += 1;
    return {operationDate, valueDate};
}

}  // namespace zup::movements
