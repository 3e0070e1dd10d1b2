// The totals pass and each section of the summary on a big account, through the program's own
// code, against a bare pass over the same file's bytes that sums IMPORTO as cents: once as a
// process pays for it (the mapping made and its pages met for the first time) and once over a
// mapping kept, as the open account's table is; the ratios are to the latter. One movement
// in eight has no note and is grouped by its category; the others carry one of 130,000 notes,
// so the outgoings form about that many groups. The sections lay their pages out on a printer
// of round sizes whose preview throws them away. After the runs the ratios are printed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "accounts/account_files.h"
#include "accounts/base_path.h"
#include "bench_account.h"
#include "reports/general_totals.h"
#include "reports/print_platform.h"
#include "reports/summary_data.h"
#include "reports/summary_report.h"
#include "reports/tprinter.h"
#include "support/clock.h"
#include "support/storage/work_areas.h"

namespace {

namespace fs = std::filesystem;
using namespace zup;

constexpr std::int64_t kMovements = 1'000'000;
constexpr int kNotes = 130'000;
const char* const kCategories[] = {"Prelievo bancomat", "Bonifico", "Utenze", "Stipendio"};

fs::path benchFolder() {
    return fs::temp_directory_path() / "zup_totals_bench";
}

std::string basePath() {
    return (benchFolder() / "CONTO").string();
}

// An account made by the program, then filled with movements written straight to the file: one in
// eight without a note, the others with one of kNotes notes in scattered order.
void generate() {
    bench::writeAccount(basePath(), kMovements, [](std::int64_t i) {
        return bench::Movement{
            .month = 1 + static_cast<int>(i % 12),
            .day = 1 + static_cast<int>((i * 7919) % 28),
            .cents = static_cast<long>((i * 7907) % 200000) - 150000,
            .category = kCategories[i % 4],
            .note = i % 8 == 0 ? "" : "nota " + std::to_string((i * 7) % kNotes)};
    });
}

// A printer of A4 at 600 dpi whose every character is 50 units wide, and a preview that
// shows nothing: what is measured is the layout of the pages.
class BenchDevice : public reports::PrintDevice {
  public:
    std::string name() const override { return "Bench"; }
    int horzRes() const override { return 4800; }
    int vertRes() const override { return 6600; }
    int logPixelsY() const override { return 600; }
    reports::PaperGeometry paper() const override { return {}; }
    int textWidth(const reports::PrintFont&, std::string_view utf8) const override {
        return 50 * static_cast<int>(utf8.size());
    }
    bool startDocument(const std::string&) override { return true; }
    void printPage(const reports::RecordedPage&) override {}
    void endDocument() override {}
};

class BenchPlatform : public reports::PrintPlatform {
  public:
    BenchPlatform() { reports::setPrintPlatform(this); }
    ~BenchPlatform() override { reports::setPrintPlatform(nullptr); }
    std::unique_ptr<reports::PrintDevice> openPrinter(const std::string&) override {
        return std::make_unique<BenchDevice>();
    }
    std::unique_ptr<reports::PrintProgress> openProgress(const std::string&,
                                                         std::function<void()>) override {
        return nullptr;
    }
    void preview(reports::TPrinter& job) override { pages = job.pages().size(); }
    bool setup() override { return false; }
    void setLandscape(bool) override {}
    std::size_t pages = 0;
};

// The account's table, open as an account window holds it.
class OpenAccount {
  public:
    OpenAccount() : table_(accounts::openAccountTable(basePath())) {}
    ~OpenAccount() { accounts::closeAccountTable(table_->alias(), basePath()); }
    support::WorkArea& table() const { return *table_; }

  private:
    support::WorkArea* table_;
};

void BareScan(benchmark::State& state) {
    const std::string table = accounts::tableFile(basePath());
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::bareSum(table));
}

void BareScanMapped(benchmark::State& state) {
    const bench::MappedTable table(accounts::tableFile(basePath()));
    for (auto _ : state)
        benchmark::DoNotOptimize(table.sum());
}

void TotalsPass(benchmark::State& state) {
    OpenAccount account;
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::sumMovements(account.table(), support::Amount()));
}

// What a section gathers from the table before it prints anything.
template <typename Gather>
void SectionData(benchmark::State& state, Gather gather) {
    OpenAccount account;
    const support::Date today = support::today();
    for (auto _ : state)
        benchmark::DoNotOptimize(gather(account.table(), today));
}

using Section = void (*)(reports::SummaryPrint&, support::WorkArea&, support::Date);

// One section into a job of its own, its pages laid out.
void SummarySection(benchmark::State& state, Section section) {
    OpenAccount account;
    BenchPlatform platform;
    const support::Date today = support::today();
    for (auto _ : state) {
        reports::TPrinter job("Riepilogo", true);
        reports::SummaryPrint print{job, job.CreateFont("Arial", 10),
                                    job.CreateFont("Arial", 10, true), "Banca", "IBAN"};
        section(print, account.table(), today);
        job.Preview();
    }
    state.counters["pages"] = static_cast<double>(platform.pages);
}

// Keeps every run's time per iteration, so that the ratios can be printed afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    fs::create_directories(benchFolder());
    fs::current_path(benchFolder());
    support::setSessionFolder(benchFolder().string());
    generate();
    benchmark::RegisterBenchmark("BareScan", BareScan)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareScan mapped", BareScanMapped)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TotalsPass", TotalsPass)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OutgoingRanking", SummarySection, reports::printOutgoingRanking)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MonthlyFlows", SummarySection, reports::printMonthlyFlows)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OutgoingDetail", SummarySection, reports::printOutgoingDetail)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OutgoingRanking data",
                                 SectionData<decltype(&reports::outgoingRanking)>,
                                 reports::outgoingRanking)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MonthlyFlows data", SectionData<decltype(&reports::monthlyFlows)>,
                                 reports::monthlyFlows)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OutgoingDetail data",
                                 SectionData<decltype(&reports::monthlyOutgoings)>,
                                 reports::monthlyOutgoings)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    if (t.contains("BareScan mapped")) {
        std::printf(
            "\nRatios of time to the bare scan of the same %lld movements over a kept "
            "mapping (goal: 2):\n",
            static_cast<long long>(kMovements));
        for (const char* name :
             {"BareScan", "TotalsPass", "OutgoingRanking data", "OutgoingRanking",
              "MonthlyFlows data", "MonthlyFlows", "OutgoingDetail data", "OutgoingDetail"})
            if (t.contains(name))
                std::printf("  %-20s %.2fx\n", name, t.at(name) / t.at("BareScan mapped"));
    }
    return 0;
}
