// What the account window does on a big account, through its own code: opening (pack and date
// index), the balance its button bar computes after a change and draws on a repaint, the notes
// list of the movement form, and fetching the rows on screen at the top, in the middle and at
// the end of the list. Each figure is reported as a
// ratio to a bare pass over the same file's bytes that sums IMPORTO as cents.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/account_files.h"
#include "accounts/base_path.h"
#include "accounts/movement_list.h"
#include "bench_account.h"
#include "movements/notes_history.h"
#include "reports/balance.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"

namespace {

namespace fs = std::filesystem;
using namespace zup;

constexpr int kRowsOnScreen = 40;

std::string basePath(std::int64_t n) {
    const fs::path folder = fs::temp_directory_path() / "zup_window_bench";
    fs::create_directories(folder);
    return (folder / ("CONTO" + std::to_string(n))).string();
}

// An account of n movements: dates over a year, one category, a note with the movement's number.
void generate(std::int64_t n) {
    bench::writeAccount(basePath(n), n, [](std::int64_t i) {
        return bench::Movement{.month = 1 + static_cast<int>(i % 12),
                               .day = 1 + static_cast<int>((i * 7919) % 28),
                               .cents = static_cast<long>((i * 7907) % 200000) - 100000,
                               .category = "Prelievo bancomat",
                               .note = "nota " + std::to_string(i)};
    });
}

void BM_BareSum(benchmark::State& state) {
    generate(state.range(0));
    const std::string table = accounts::tableFile(basePath(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::bareSum(table));
}

void BM_OpenAccount(benchmark::State& state) {
    generate(state.range(0));
    const std::string base = basePath(state.range(0));
    for (auto _ : state) {
        support::WorkArea* table = accounts::openAccountTable(base);
        accounts::closeAccountTable(table->alias(), base);
    }
}

// The window's table, open for the whole benchmark.
class OpenAccount {
  public:
    explicit OpenAccount(std::int64_t n) : base_(basePath(n)) {
        generate(n);
        // A settings file written in the last two seconds cannot vouch for a kept balance.
        fs::last_write_time(accounts::settingsFile(base_),
                            fs::file_time_type::clock::now() - std::chrono::hours(1));
        table_ = accounts::openAccountTable(base_);
    }
    ~OpenAccount() { accounts::closeAccountTable(table_->alias(), base_); }
    const std::string& base() const { return base_; }
    const std::string& alias() const { return table_->alias(); }
    support::WorkArea& table() const { return *table_; }

  private:
    std::string base_;
    support::WorkArea* table_ = nullptr;
};

void BM_BarBalance(benchmark::State& state) {
    OpenAccount account(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::computeBalance(account.table(), account.base()));
}

// A repaint of the bar when nothing changed since the last one.
void BM_BarRepaint(benchmark::State& state) {
    OpenAccount account(state.range(0));
    reports::KeptBalance kept;
    kept.get(account.table(), account.base());
    for (auto _ : state)
        benchmark::DoNotOptimize(kept.get(account.table(), account.base()));
}

// The notes list of the movement form the first time it opens on the account.
void BM_NotesHistoryFirst(benchmark::State& state) {
    OpenAccount account(state.range(0));
    for (auto _ : state) {
        movements::NotesHistory history(account.table());
        benchmark::DoNotOptimize(history.notes()->size());
    }
}

// The notes list when the form opens again after a movement with a new note was added. The
// movements added stay in the benchmark's table, which the other runs then read as well.
void BM_NotesHistoryAfterAppend(benchmark::State& state) {
    OpenAccount account(state.range(0));
    support::WorkArea& table = account.table();
    movements::NotesHistory history(table);
    history.notes();
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        table.appendBlank();
        table.setText("DATA", "20240615");
        table.setText("NOTE", "aggiunta " + std::to_string(++added));
        table.commit();
        table.unlock();
        state.ResumeTiming();
        benchmark::DoNotOptimize(history.notes()->size());
    }
}

// The peak memory of a process that opens the account, computes its balance and (second
// argument 1) gathers its notes, against the limit of 1.3 times the table's size plus 32 MiB:
// the work runs in a child process, whose peak resident size the kernel reports alone.
void BM_PeakMemory(benchmark::State& state) {
    generate(state.range(0));
    const std::string base = basePath(state.range(0));
    double peakMib = 0;
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            support::WorkArea* table = accounts::openAccountTable(base);
            const auto balance = reports::computeBalance(*table, base);
            movements::NotesHistory notes(*table);
            const std::size_t shown = state.range(1) ? notes.notes()->size() : 1;
            accounts::closeAccountTable(table->alias(), base);
            ::_exit(balance && shown > 0 ? 0 : 1);
        }
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child failed");
            break;
        }
        peakMib = static_cast<double>(usage.ru_maxrss) / 1024;
    }
    const double fileMib =
        static_cast<double>(fs::file_size(accounts::tableFile(base))) / (1024 * 1024);
    state.counters["peak_mib"] = peakMib;
    state.counters["limit_mib"] = 1.3 * fileMib + 32;
}

void BM_ScreenOfRows(benchmark::State& state) {
    OpenAccount account(state.range(0));
    accounts::MovementList list(account.alias());
    const int rows = list.rowCount();
    const int starts[] = {0, rows / 2, rows - kRowsOnScreen};
    int which = 0;
    for (auto _ : state) {
        list.invalidate();
        const int first = starts[which++ % 3];
        for (int row = first; row < first + kRowsOnScreen; ++row)
            for (int column = 0; column < 8; ++column)
                benchmark::DoNotOptimize(list.cellText(row, column));
    }
}

}  // namespace

BENCHMARK(BM_BareSum)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAccount)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarBalance)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarRepaint)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotesHistoryFirst)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesHistoryAfterAppend)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenOfRows)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
