// zup-cli's commands as whole processes (start, dynamic loading, opening the account, the work,
// exit) on accounts of 10,000 and 1,000,000 movements: "saldo", "movimento" (one append) and
// "elenco" (its list into /dev/null), each against sum_importo, a bare process that maps the same
// table and sums IMPORTO. Both are spawned in turns in the same run; the counters give each
// one's wall-clock and CPU time (user and kernel) per process, and the ratios of zup-cli to the
// bare process. "finestra" is the program's window started on the account, up to the moment
// the account is up in it (gui_start, off screen, prints that moment; its closing is not timed).
// The accounts are made by "zup-cli nuovo", then filled with movements written straight to the
// table, so the bench needs nothing of the program but its command line and the category table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const int kSizes[] = {10'000, 1'000'000};
const char* const kTable = "TABLE";  // where a command names the account's table

struct Finished {
    bool succeeded = false;  // exit status 0
    std::chrono::steady_clock::time_point started{};
    double wallSeconds = 0, cpuSeconds = 0;
};

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs a program in the current folder with its standard output into `output` (a file), and
// waits for it.
Finished spawnAndWait(const std::vector<std::string>& command, const fs::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    Finished finished;
    const auto start = finished.started = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        finished.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        finished.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    finished.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return finished;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::size_t little(const std::string& bytes, std::size_t at, int size) {
    std::size_t value = 0;
    for (int b = size - 1; b >= 0; --b)
        value = value << 8 | static_cast<unsigned char>(bytes[at + b]);
    return value;
}

// Appends the movements to the empty table "zup-cli nuovo" made, field by field as its header
// lays them out: dates through 2024, amounts both ways, one category, a note each.
void fillTable(const fs::path& table, int movements) {
    std::string bytes = contents(table);
    const std::size_t header = little(bytes, 8, 2), length = little(bytes, 10, 2);
    std::map<std::string, std::pair<std::size_t, std::size_t>> fields;  // offset, width
    for (std::size_t d = 32, offset = 1; d + 32 <= header && bytes[d] != '\x0d'; d += 32) {
        const std::size_t width = static_cast<unsigned char>(bytes[d + 16]);
        fields[bytes.substr(d, bytes.find('\0', d) - d)] = {offset, width};
        offset += width;
    }
    bytes.resize(header);
    for (int i = 0; i < movements; ++i) {
        std::string record(length, ' ');
        const auto put = [&record, &fields](const char* name, const std::string& text) {
            const auto [offset, width] = fields.at(name);
            const std::size_t size = std::min(width, text.size());
            record.replace(offset, size, text, 0, size);
        };
        char date[9], amount[32];
        std::snprintf(date, sizeof date, "2024%02d%02d", 1 + i % 12, 1 + (i * 7919) % 28);
        std::snprintf(amount, sizeof amount, "%10.2f", ((i * 7907) % 200000 - 100000) / 100.0);
        put("DATA", date);
        put("IMPORTO", amount);
        put("VALUTA", date);
        put("CAUSALE", "Prelievo bancomat");
        put("NOTE", "nota " + std::to_string(i));
        bytes += record;
    }
    bytes += '\x1a';
    for (int b = 0; b < 4; ++b)
        bytes[4 + b] = static_cast<char>((movements >> (8 * b)) & 0xFF);
    std::ofstream(table, std::ios::binary | std::ios::trunc) << bytes;
}

// A sum in cents as sum_importo prints it, or a balance as "zup-cli saldo" does ("-1.234,50").
long long cents(const std::string& shown) {
    std::string digits;
    for (char c : shown)
        if (c == '-' || (c >= '0' && c <= '9')) digits += c;
    return digits.empty() ? 0 : std::stoll(digits);
}

std::string accountName(int movements) {
    return "CONTO" + std::to_string(movements);
}

// The wall-clock time from the process's start to the moment it printed (steady clock, in
// nanoseconds since its epoch), when it printed one.
void endAtPrintedMoment(Finished& finished, const fs::path& output) {
    const std::string printed = contents(output);
    if (printed.empty()) return;
    const std::chrono::steady_clock::time_point moment{
        std::chrono::nanoseconds(std::stoll(printed))};
    finished.wallSeconds = std::chrono::duration<double>(moment - finished.started).count();
}

// Both processes in turns, so that a change of load on the machine weighs on both alike. The
// time of an iteration is the two processes' wall-clock time together. A command whose output is
// `moment` prints when its work is done, and is timed up to then.
void InTurns(benchmark::State& state, std::vector<std::string> command, int movements,
             const fs::path& moment) {
    const std::string table = accountName(movements) + ".DBF";
    std::replace(command.begin(), command.end(), std::string(kTable), table);
    const std::vector<std::string> bare = {SUM_IMPORTO, table};
    double cliWall = 0, cliCpu = 0, bareWall = 0, bareCpu = 0;
    for (auto _ : state) {
        Finished program = spawnAndWait(command, moment);
        endAtPrintedMoment(program, moment);
        const Finished baseline = spawnAndWait(bare, "/dev/null");
        if (!program.succeeded || !baseline.succeeded) {
            state.SkipWithError("a process failed");
            break;
        }
        state.SetIterationTime(program.wallSeconds + baseline.wallSeconds);
        cliWall += program.wallSeconds;
        cliCpu += program.cpuSeconds;
        bareWall += baseline.wallSeconds;
        bareCpu += baseline.cpuSeconds;
    }
    if (bareWall <= 0 || bareCpu <= 0) return;
    using benchmark::Counter;
    state.counters["cli_ms"] = Counter(cliWall * 1000, Counter::kAvgIterations);
    state.counters["bare_ms"] = Counter(bareWall * 1000, Counter::kAvgIterations);
    state.counters["cli_cpu_ms"] = Counter(cliCpu * 1000, Counter::kAvgIterations);
    state.counters["bare_cpu_ms"] = Counter(bareCpu * 1000, Counter::kAvgIterations);
    state.counters["wall_ratio"] = cliWall / bareWall;
    state.counters["cpu_ratio"] = cliCpu / bareCpu;
}

// A new account of `movements` movements whose balance zup-cli and the bare process agree on,
// or the comparison would mean nothing.
bool makeAccount(int movements, const fs::path& output) {
    const std::string name = accountName(movements);
    if (!spawnAndWait({ZUP_CLI, "nuovo", name}, output).succeeded) return false;
    fillTable(name + ".DBF", movements);
    spawnAndWait({ZUP_CLI, "saldo", name + ".DBF"}, output);
    const long long shown = cents(contents(output));
    spawnAndWait({SUM_IMPORTO, name + ".DBF"}, output);
    return shown == cents(contents(output));
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = fs::temp_directory_path() / "zup_cli_start_bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::current_path(folder);
    ::setenv("TEMP", folder.c_str(), 1);  // the session folder of zup-cli goes there too
    const fs::path output = folder / "output.txt";
    fs::copy_file(CAUSALI_DBF, folder / "CAUSALI.DBF");
    for (int movements : kSizes) {
        if (!makeAccount(movements, output)) {
            std::fprintf(stderr, "account of %d movements: zup-cli and sum_importo disagree\n",
                         movements);
            return 1;
        }
    }
    // The window draws off screen: no display is needed, and none weighs on the figure.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    struct Command {
        const char* name;
        std::vector<std::string> line;
        fs::path output;
    };
    const Command commands[] = {
        {"saldo", {ZUP_CLI, "saldo", kTable}, "/dev/null"},
        {"movimento",
         {ZUP_CLI, "movimento", kTable, "--data", "02/12/2024", "--importo", "5", "--causale",
          "Prelievo bancomat"},
         "/dev/null"},
        {"elenco", {ZUP_CLI, "elenco", kTable}, "/dev/null"},
        {"finestra", {GUI_START, kTable}, folder / "moment.txt"},
    };
    for (const Command& command : commands)
        for (int movements : kSizes)
            benchmark::RegisterBenchmark(
                (std::string(command.name) + "/" + std::to_string(movements)).c_str(), InTurns,
                command.line, movements, command.output)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fs::remove_all(folder);
    return 0;
}
