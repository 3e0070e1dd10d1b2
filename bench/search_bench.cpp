// The search and the issued-cheque register on an account of a million movements, through the
// program's own code (settings read, view set and cleared, result text built), against a bare
// scan of the same table that applies the same criteria to the bytes of each record and adds up
// the amounts it selects. Both run in one process, in turns within each iteration: the counter
// "ratio" is the figure (the target is a search within twice the bare scan).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/account_files.h"
#include "accounts/base_path.h"
#include "bench_account.h"
#include "movements/cheque_register.h"
#include "reports/search.h"
#include "support/storage/work_areas.h"
#include "support/user_port.h"

namespace {

namespace fs = std::filesystem;
using namespace zup;

using bench::kRecordLength;
constexpr std::int64_t kMovements = 1'000'000;
// Field offsets of the account's record, after the deletion flag.
constexpr std::size_t kData = 1, kImporto = 9, kValuta = 19, kCausale = 27, kNote = 64;
const char* const kCategories[] = {"Prelievo bancomat", "Assegno emesso", "Accredito stipendio",
                                   "Pagamento POS", "Bonifico in uscita"};

fs::path folder() {
    const fs::path path = fs::temp_directory_path() / "zup_search_bench";
    fs::create_directories(path / "session");
    return path;
}

std::string basePath() {
    return (folder() / "CONTO").string();
}

// An account made by the program, then filled with movements written straight to the file:
// dates over a year, five categories in turn, a note with the movement's number.
void generate() {
    bench::writeAccount(basePath(), kMovements, [](std::int64_t i) {
        return bench::Movement{.month = 1 + static_cast<int>(i % 12),
                               .day = 1 + static_cast<int>((i * 7919) % 28),
                               .cents = static_cast<long>((i * 7907) % 200000) - 100000,
                               .category = kCategories[i % 5],
                               .note = "Nota " + std::to_string(i)};
    });
}

// The criteria of each case, as the dialog and as the bare scan take them.
struct Case {
    const char* name;
    reports::SearchCriteria criteria;
    std::string from, to;  // "YYYYMMDD", empty for none
    std::string category;  // upper case
    std::string note;      // upper case
};

const Case& caseOf(std::int64_t index) {
    static const Case cases[] = {
        {"note", {.note = "nota 4242"}, "", "", "", "NOTA 4242"},
        {"one month",
         {.from = *support::Date::fromYmd(2024, 3, 1), .to = *support::Date::fromYmd(2024, 3, 31)},
         "20240301",
         "20240331",
         "",
         ""},
        {"category and a week",
         {.from = *support::Date::fromYmd(2024, 6, 1),
          .to = *support::Date::fromYmd(2024, 6, 7),
          .category = "assegno emesso"},
         "20240601",
         "20240607",
         "ASSEGNO EMESSO",
         ""},
        {"nothing (from after to)",
         {.from = *support::Date::fromYmd(2024, 6, 7), .to = *support::Date::fromYmd(2024, 6, 1)},
         "20240607",
         "20240601",
         "",
         ""},
    };
    return cases[index];
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool selects(const Case& c, const char* record) {
    if (record[0] == '*') return false;
    if (!c.from.empty() && std::memcmp(record + kData, c.from.data(), 8) < 0) return false;
    if (!c.to.empty() && std::memcmp(record + kData, c.to.data(), 8) > 0) return false;
    if (!c.category.empty()) {
        std::size_t length = 25;
        while (length > 0 && record[kCausale + length - 1] == ' ')
            --length;
        if (length != c.category.size()) return false;
        for (std::size_t k = 0; k < length; ++k)
            if (upper(record[kCausale + k]) != c.category[k]) return false;
    }
    if (c.note.empty()) return true;
    for (std::size_t at = 0; at + c.note.size() <= 40; ++at) {
        std::size_t k = 0;
        while (k < c.note.size() && upper(record[kNote + at + k]) == c.note[k])
            ++k;
        if (k == c.note.size()) return true;
    }
    return false;
}

std::int64_t cents(const char* amount) {
    std::int64_t value = 0;
    bool negative = false;
    for (int k = 0; k < 10; ++k) {
        if (amount[k] == '-') negative = true;
        if (amount[k] >= '0' && amount[k] <= '9') value = value * 10 + (amount[k] - '0');
    }
    return negative ? -value : value;
}

// One pass over the table's bytes in record order: the selected count and their total.
std::pair<std::int64_t, std::int64_t> bareScan(const std::string& path, const Case& c) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    unsigned char head[12];
    if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return {};
    off_t offset = head[8] | (head[9] << 8);
    std::vector<char> buffer(kRecordLength * 10'000);
    std::int64_t count = 0, sum = 0;
    for (ssize_t got; (got = ::pread(fd, buffer.data(), buffer.size(), offset)) >=
                      static_cast<ssize_t>(kRecordLength);) {
        const std::size_t records = static_cast<std::size_t>(got) / kRecordLength;
        for (std::size_t r = 0; r < records; ++r) {
            const char* record = buffer.data() + r * kRecordLength;
            if (!selects(c, record)) continue;
            ++count;
            sum += cents(record + kImporto);
        }
        offset += static_cast<off_t>(records * kRecordLength);
    }
    ::close(fd);
    return {count, sum};
}

// Nobody to show anything to: the wait window of the view is drawn nowhere.
class QuietPort : public support::UserPort {
  public:
    QuietPort() { support::setUserPort(this); }
    ~QuietPort() override { support::setUserPort(nullptr); }
    bool showMessage(support::MessageKind, const std::string&, const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return false;
    }
    void beep(int, int) override {}
    void openWaitWindow(const support::WaitWindowRequest&) override {}
    void setWaitText(const std::string&) override {}
    void setWaitProgress(int) override {}
    void setWaitPage(int) override {}
    void closeWaitWindow() override {}
    int runForm(support::Form&, support::FormPresenter&) override { return 2; }
    void processEvents() override {}
    void waitForEvents() override {}
    void disableActiveWindow() override {}
    void enableDisabledWindow() override {}
    std::optional<std::string> askOpenFileName(const support::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> askSaveFileName(const support::FileDialogRequest&) override {
        return std::nullopt;
    }
    bool openUrl(const std::string&) override { return false; }
};

// The account window's table, open for the whole benchmark.
class OpenAccount {
  public:
    OpenAccount() : base_(basePath()) {
        generate();
        support::setSessionFolder((folder() / "session").string() + "/");
        table_ = accounts::openAccountTable(base_);
    }
    ~OpenAccount() { accounts::closeAccountTable(table_->alias(), base_); }
    const std::string& base() const { return base_; }
    support::WorkArea& table() const { return *table_; }

  private:
    QuietPort port_;
    std::string base_;
    support::WorkArea* table_ = nullptr;
};

// Runs `work` and the bare scan of `c` in turns, so that both see the same load on the machine;
// the counters give their mean times and the ratio.
template <typename Work>
void againstBareScan(benchmark::State& state, const Case& c, Work&& work) {
    using Clock = std::chrono::steady_clock;
    const std::string table = accounts::tableFile(basePath());
    Clock::duration bare{}, measured{};
    std::int64_t selected = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto [count, sum] = bareScan(table, c);
        benchmark::DoNotOptimize(sum);
        const auto middle = Clock::now();
        if (!work()) {
            state.SkipWithError("nothing came out");
            return;
        }
        measured += Clock::now() - middle;
        bare += middle - start;
        selected = count;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() /
               static_cast<double>(state.iterations());
    };
    state.SetLabel(c.name);
    state.counters["selected"] = static_cast<double>(selected);
    state.counters["bare_ms"] = ms(bare);
    state.counters["work_ms"] = ms(measured);
    state.counters["ratio"] = ms(measured) / ms(bare);
}

void BM_Search(benchmark::State& state) {
    OpenAccount account;
    const Case& c = caseOf(state.range(0));
    againstBareScan(state, c, [&] {
        const auto result = reports::searchMovements(account.table(), account.base(), c.criteria);
        return result.has_value();
    });
}

// The register against the bare scan that selects the issued cheques.
void BM_ChequeRegister(benchmark::State& state) {
    OpenAccount account;
    const Case cheques{"issued cheques", {}, "", "", "ASSEGNO EMESSO", ""};
    againstBareScan(state, cheques, [&] {
        const auto chequeRegister = movements::chequeRegister(account.table(), account.base());
        return chequeRegister.has_value();
    });
}

}  // namespace

BENCHMARK(BM_Search)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChequeRegister)->Unit(benchmark::kMillisecond);
