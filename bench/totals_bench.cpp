// The totals pass and each section of the summary on a big account, through the program's own
// code, against a bare pass over the same file's bytes that sums IMPORTO as cents. One movement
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
constexpr std::size_t kRecordLength = 104;
const char* const kCategories[] = {"Prelievo bancomat", "Bonifico", "Utenze", "Stipendio"};

fs::path benchFolder() {
    return fs::temp_directory_path() / "zup_totals_bench";
}

std::string basePath() {
    return (benchFolder() / "CONTO").string();
}

// An account made by the program, then filled with movements written straight to the file.
void generate() {
    const std::string base = basePath();
    if (fs::exists(accounts::tableFile(base)) &&
        fs::file_size(accounts::tableFile(base)) > kMovements * kRecordLength)
        return;
    support::WorkArea* table = accounts::createAccountFiles(base);
    accounts::closeAccountTable(table->alias(), base);
    std::string file;
    {
        std::FILE* in = std::fopen(accounts::tableFile(base).c_str(), "rb");
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            file.append(buffer, got);
        std::fclose(in);
    }
    file.pop_back();  // the end mark
    file.reserve(file.size() + kMovements * kRecordLength + 1);
    for (std::int64_t i = 0; i < kMovements; ++i) {
        char record[kRecordLength + 1];
        const int day = 1 + static_cast<int>((i * 7919) % 28), month = 1 + static_cast<int>(i % 12);
        const long cents = static_cast<long>((i * 7907) % 200000) - 150000;
        const std::string note = i % 8 == 0 ? "" : "nota " + std::to_string((i * 7) % kNotes);
        std::snprintf(record, sizeof record, " 2024%02d%02d%10.2f2024%02d%02d%-25s%-12s%-40s",
                      month, day, static_cast<double>(cents) / 100.0, month, day,
                      kCategories[i % 4], "", note.c_str());
        file.append(record, kRecordLength);
    }
    file += '\x1a';
    for (int b = 0; b < 4; ++b)
        file[4 + b] = static_cast<char>((kMovements >> (8 * b)) & 0xFF);
    std::FILE* out = std::fopen(accounts::tableFile(base).c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
}

std::int64_t bareSum(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    unsigned char head[12];
    if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return 0;
    off_t offset = head[8] | (head[9] << 8);
    std::vector<char> buffer(kRecordLength * 10'000);
    std::int64_t sum = 0;
    for (ssize_t got; (got = ::pread(fd, buffer.data(), buffer.size(), offset)) >=
                      static_cast<ssize_t>(kRecordLength);) {
        const std::size_t records = static_cast<std::size_t>(got) / kRecordLength;
        for (std::size_t r = 0; r < records; ++r) {
            const char* amount = buffer.data() + r * kRecordLength + 9;
            std::int64_t value = 0;
            bool negative = false;
            for (int k = 0; k < 10; ++k) {
                if (amount[k] == '-') negative = true;
                if (amount[k] >= '0' && amount[k] <= '9') value = value * 10 + (amount[k] - '0');
            }
            sum += negative ? -value : value;
        }
        offset += static_cast<off_t>(records * kRecordLength);
    }
    ::close(fd);
    return sum;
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
        benchmark::DoNotOptimize(bareSum(table));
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
    benchmark::RegisterBenchmark("TotalsPass", TotalsPass)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RIEP1", SummarySection, reports::RIEP1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RIEP2", SummarySection, reports::RIEP2)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RIEP3", SummarySection, reports::RIEP3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RIEP1 data", SectionData<decltype(&reports::outgoingRanking)>,
                                 reports::outgoingRanking)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RIEP2 data", SectionData<decltype(&reports::monthlyFlows)>,
                                 reports::monthlyFlows)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RIEP3 data", SectionData<decltype(&reports::monthlyOutgoings)>,
                                 reports::monthlyOutgoings)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    if (t.contains("BareScan")) {
        std::printf("\nRatios of time to the bare scan of the same %lld movements (goal: 2):\n",
                    static_cast<long long>(kMovements));
        for (const char* name :
             {"TotalsPass", "RIEP1 data", "RIEP1", "RIEP2 data", "RIEP2", "RIEP3 data", "RIEP3"})
            if (t.contains(name))
                std::printf("  %-11s %.2fx\n", name, t.at(name) / t.at("BareScan"));
    }
    return 0;
}
