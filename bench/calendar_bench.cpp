// Value dates are worked out one day at a time and every business-day test recomputes Easter.
// These measure a year of value dates against the plain weekday test they are built on.
#include <benchmark/benchmark.h>

#include "movements/business_calendar.h"
#include "movements/value_date.h"

namespace {

using namespace zup::movements;

const Date kStart = *Date::fromYmd(2024, 1, 1);

void BM_WeekdayOnlyYear(benchmark::State& state) {
    for (auto _ : state) {
        int count = 0;
        for (int i = 0; i < 366; ++i)
            count += (kStart + i).dow() == 1;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_WeekdayOnlyYear);

void BM_IsfestYear(benchmark::State& state) {
    for (auto _ : state) {
        int count = 0;
        for (int i = 0; i < 366; ++i)
            count += ISFEST(kStart + i);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_IsfestYear);

void BM_ValutaYear(benchmark::State& state) {
    const int offset = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < 366; ++i)
            benchmark::DoNotOptimize(VALUTA(kStart + i, offset));
}
BENCHMARK(BM_ValutaYear)->Arg(0)->Arg(3)->Arg(-3)->Arg(30);

}  // namespace
