// The account window formats every visible amount on each repaint and reports format every
// movement; these compare the picture formats with a bare integer-to-text conversion.
#include <benchmark/benchmark.h>

#include <string>

#include "support/number_format.h"

namespace {

using namespace zup::support;

void BM_ToStringBaseline(benchmark::State& state) {
    std::int64_t cents = -123456;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::to_string(cents++));
}
BENCHMARK(BM_ToStringBaseline);

void BM_Enstr(benchmark::State& state) {
    std::int64_t cents = -123456;
    for (auto _ : state)
        benchmark::DoNotOptimize(ENSTR(Amount::fromCents(cents++)));
}
BENCHMARK(BM_Enstr);

void BM_EsstrField(benchmark::State& state) {
    std::int64_t cents = -123456;
    for (auto _ : state)
        benchmark::DoNotOptimize(ESSTR(Numeric::fromField(Amount::fromCents(cents++), 10, 2)));
}
BENCHMARK(BM_EsstrField);

}  // namespace
