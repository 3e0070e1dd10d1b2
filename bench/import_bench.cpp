// Importing a bank statement of 10,000 rows into an account of a million movements, against
// opening that account, in the same run: the window has the account open when the user imports,
// and the import must not take much longer than the opening did. Each round starts from the
// same account (copied, untimed), opens it (timed: the baseline), then reads the statement,
// plans every row against the account and writes them all under one commit (timed: the import).
// The counter "import_to_open" is the ratio of the two; the goal is under 2.
//
// The import memory: a statement of three rows imported into an account whose journal
// remembers a million rows, against the same import into one that remembers none
// ("memory_to_none"), and the opening of that account, which every command pays, against the
// opening of one without a journal ("open_to_none"). The rules: planning 10,000 rows under 200
// rules that all fail, against planning them under none ("rules_to_none").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "accounts/account_files.h"
#include "accounts/base_path.h"
#include "movements/category_source.h"
#include "statements/import_journal.h"
#include "statements/statement_file.h"
#include "statements/statement_import.h"
#include "support/program.h"
#include "support/storage/table_access.h"

namespace {

namespace fs = std::filesystem;
using namespace zup;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kMovements = 1'000'000;
constexpr int kStatementRows = 10'000;
constexpr std::size_t kRecordLength = 104;

fs::path folder() {
    const fs::path path = fs::temp_directory_path() / "zup_import_bench";
    fs::create_directories(path / "program");
    return path;
}

// An account made by the program, then filled with movements of 2024 written straight to the
// file (as the account window bench does).
std::string account() {
    const std::string base = (folder() / "CONTO").string();
    if (fs::exists(accounts::tableFile(base)) &&
        fs::file_size(accounts::tableFile(base)) > kMovements * kRecordLength)
        return base;
    support::WorkArea* table = accounts::createAccountFiles(base);
    accounts::closeAccountTable(table->alias(), base);
    std::string file;
    {
        std::ifstream in(accounts::tableFile(base), std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    file.pop_back();  // the end mark
    for (std::int64_t i = 0; i < kMovements; ++i) {
        char record[kRecordLength + 1];
        const int day = 1 + static_cast<int>((i * 7919) % 28), month = 1 + static_cast<int>(i % 12);
        const long cents = static_cast<long>((i * 7907) % 200000) - 100000;
        std::snprintf(record, sizeof record, " 2024%02d%02d%10.2f2024%02d%02d%-25s%-12s%-40s",
                      month, day, cents / 100.0, month, day, "Prelievo bancomat", "",
                      ("nota " + std::to_string(i)).c_str());
        file.append(record, kRecordLength);
    }
    file += '\x1a';
    for (int b = 0; b < 4; ++b)
        file[4 + b] = static_cast<char>((kMovements >> (8 * b)) & 0xFF);
    std::ofstream(accounts::tableFile(base), std::ios::binary) << file;
    return base;
}

// A UniCredit export of a year: a header row, then rows of every day with figures of every size.
std::string statement() {
    const std::string path = (folder() / "estratto.csv").string();
    std::ofstream out(path, std::ios::binary);
    out << "Data Registrazione;Data valuta;Descrizione;Importo (EUR);\n";
    for (int i = 0; i < kStatementRows; ++i) {
        const int day = 1 + (i * 13) % 28, month = 1 + i % 12;
        const long cents = (i * 7907L) % 200000 - 100000;
        char line[160];
        std::snprintf(
            line, sizeof line,
            "%02d.%02d.2024;%02d.%02d.2024;PAGAMENTO POS   NEGOZIO %d   CARTA 1234;%ld,%02ld;\n",
            day, month, day, month, i, cents / 100, std::labs(cents % 100));
        out << line;
    }
    return path;
}

void prepareProgramFolder() {
    support::setProgramFolder((folder() / "program").string());
    movements::writeCategoryTable(support::categoryTableFile(),
                                  {{"Altre uscite", 0, "DARE"}, {"Altre entrate", 0, "AVERE"}});
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_ImportVersusOpen(benchmark::State& state) {
    prepareProgramFolder();
    const std::string source = account();
    const std::string file = statement();
    const std::string base = (folder() / "LAVORO").string();
    double opening = 0, importing = 0;
    for (auto _ : state) {
        fs::copy_file(accounts::tableFile(source), accounts::tableFile(base),
                      fs::copy_options::overwrite_existing);
        fs::copy_file(accounts::settingsFile(source), accounts::settingsFile(base),
                      fs::copy_options::overwrite_existing);
        // The copy's pages on the disk first: the import's own syncs are to wait only for what
        // the import writes.
        ::sync();
        const auto start = Clock::now();
        support::WorkArea* table = accounts::openAccountTable(base);
        const auto opened = Clock::now();
        auto plan = statements::planImport(*table, base, statements::readStatementFile(file));
        plan->chooseDuplicates();
        const bool written = statements::writeImport(*table, base, *plan);
        const auto imported = Clock::now();
        if (!written || table->lastRec() != kMovements + kStatementRows)
            state.SkipWithError("the statement was not imported whole");
        accounts::closeAccountTable(table->alias(), base);
        opening += seconds(opened - start);
        importing += seconds(imported - opened);
        state.SetIterationTime(seconds(imported - opened));
    }
    state.counters["open_ms"] = 1000 * opening / static_cast<double>(state.iterations());
    state.counters["import_ms"] = 1000 * importing / static_cast<double>(state.iterations());
    state.counters["import_to_open"] = importing / opening;
}

// A journal of `rows` rows already imported, in blocks of 10,000 as imports of a year would leave.
void writeJournal(const std::string& base, int rows) {
    const std::string file = accounts::importJournalFile(base);
    fs::remove(file);
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < rows; ++i) {
        if (i % 10'000 == 0) out << "IMPORTAZIONE;RIGHE=10000;PRESENTI=0\n";
        char line[64];
        std::snprintf(line, sizeof line, "%016X;2023%02d%02d;%d.%02d\n", i, 1 + i % 12, 1 + i % 28,
                      -(i % 5000), i % 100);
        out << line;
        if (i % 10'000 == 9'999) out << "FATTO\n";
    }
}

// An account of 10,000 movements, with `rows` remembered.
std::string smallAccount(const std::string& name, int rows) {
    const std::string base = (folder() / name).string();
    if (!fs::exists(accounts::tableFile(base))) {
        support::WorkArea* table = accounts::createAccountFiles(base);
        for (int i = 0; i < 10'000; ++i) {
            table->appendBlank();
            table->setDate("DATA", *support::Date::fromYmd(2024, 1 + i % 12, 1 + i % 28));
            table->setAmount("IMPORTO", support::Amount::fromCents(-(i % 9000) - 1));
        }
        table->commit();
        table->unlock();
        accounts::closeAccountTable(table->alias(), base);
    }
    writeJournal(base, rows);
    return base;
}

statements::Statement threeRows(int round) {
    statements::Statement statement;
    statement.layout = "OFX";
    for (int i = 0; i < 3; ++i) {
        statements::StatementRow& row = statement.rows.emplace_back();
        row.booking = *support::Date::fromYmd(2025, 1 + round % 12, 1 + i);
        row.amount = support::Amount::fromCents(-1234 - i);
        row.description = "PAGAMENTO " + std::to_string(round) + " " + std::to_string(i);
    }
    return statement;
}

// Opens the account and imports three rows; the seconds of each.
std::pair<double, double> openAndImport(const std::string& base, int round) {
    const auto start = Clock::now();
    support::WorkArea* table = accounts::openAccountTable(base);
    const auto opened = Clock::now();
    auto plan = statements::planImport(*table, base, threeRows(round));
    const bool written = plan && statements::writeImport(*table, base, *plan);
    const auto imported = Clock::now();
    accounts::closeAccountTable(table->alias(), base);
    if (!written) std::abort();
    return {seconds(opened - start), seconds(imported - opened)};
}

void BM_ImportBesideAMillionRemembered(benchmark::State& state) {
    prepareProgramFolder();
    const std::string large = smallAccount("RICORDA", 1'000'000);
    const std::string none = smallAccount("NUOVO", 0);
    double openLarge = 0, openNone = 0, importLarge = 0, importNone = 0;
    int round = 0;
    for (auto _ : state) {
        const auto [openedLarge, importedLarge] = openAndImport(large, ++round);
        const auto [openedNone, importedNone] = openAndImport(none, round);
        openLarge += openedLarge;
        openNone += openedNone;
        importLarge += importedLarge;
        importNone += importedNone;
        state.SetIterationTime(importedLarge);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["import_ms"] = 1000 * importLarge / n;
    state.counters["memory_to_none"] = importLarge / importNone;
    state.counters["open_to_none"] = openLarge / openNone;
}

void BM_RulesOnRows(benchmark::State& state) {
    statements::Statement statement;
    statement.layout = "OFX";
    for (int i = 0; i < 10'000; ++i) {
        statements::StatementRow& row = statement.rows.emplace_back();
        row.booking = *support::Date::fromYmd(2025, 1 + i % 12, 1 + i % 28);
        row.amount = support::Amount::fromCents(-(i % 9000) - 1);
        row.description = "PAGAMENTO POS NEGOZIO NUMERO " + std::to_string(i) + " CARTA 1234";
    }
    std::vector<statements::CategoryRule> rules(200);
    for (std::size_t i = 0; i < rules.size(); ++i) {
        rules[i].text = "fornitore è " + std::to_string(i);
        rules[i].category = "Altre uscite";
    }
    const std::vector<movements::Category> categories = {{"Altre uscite", 0, "DARE"},
                                                         {"Altre entrate", 0, "AVERE"}};
    double ruled = 0, plain = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const statements::ImportPlan withRules(statement, categories, rules, {}, {});
        const auto middle = Clock::now();
        const statements::ImportPlan without(statement, categories, {}, {}, {});
        const auto end = Clock::now();
        benchmark::DoNotOptimize(withRules.rows().size() + without.rows().size());
        ruled += seconds(middle - start);
        plain += seconds(end - middle);
        state.SetIterationTime(seconds(middle - start));
    }
    state.counters["rules_ms"] = 1000 * ruled / static_cast<double>(state.iterations());
    state.counters["rules_to_none"] = ruled / plain;
}

}  // namespace

BENCHMARK(BM_ImportBesideAMillionRemembered)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulesOnRows)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportVersusOpen)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
