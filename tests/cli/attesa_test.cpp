#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "movements/category_source.h"
#include "reports/sample_account.h"
#include "support/storage/dbf_table.h"
#include "testing/scripted_port.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zup::support::Amount;
using zup::support::Date;

constexpr std::string_view kWaitText = "E' in corso un'operazione di sistema...\n";

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Another copy of the program with a table open to itself (the window's category table), until
// the object goes.
class ExclusiveHolder {
  public:
    explicit ExclusiveHolder(const fs::path& table) {
        // Close-on-exec: a zup-cli started later must not keep the release pipe open, or the
        // holder would wait for it while it waits for the holder.
        int ready[2], release[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0)
            ADD_FAILURE() << "pipe";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            try {
                auto held = zup::support::storage::Table::open(table.string(), {false, false});
                char c = 1;
                if (::write(ready[1], &c, 1) != 1) ::_exit(3);
                [[maybe_unused]] const auto got = ::read(release[0], &c, 1);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char c = 0;
        if (::read(ready[0], &c, 1) != 1) ADD_FAILURE() << "the holder did not open the table";
        ::close(ready[0]);
    }
    ~ExclusiveHolder() {
        ::close(release_);
        ::waitpid(pid_, nullptr, 0);
    }
    ExclusiveHolder(const ExclusiveHolder&) = delete;
    ExclusiveHolder& operator=(const ExclusiveHolder&) = delete;

  private:
    pid_t pid_ = -1;
    int release_ = -1;
};

// zup-cli started in `folder`, its standard output and error read together.
class CliRun {
  public:
    CliRun(const fs::path& folder, std::vector<std::string> arguments) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::close(out[0]);
            if (::chdir(folder.c_str()) != 0) ::_exit(127);
            std::vector<char*> argv{const_cast<char*>(ZUP_CLI)};
            for (std::string& a : arguments)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(ZUP_CLI, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        output_ = out[0];
    }
    ~CliRun() {
        if (!reaped_) {
            ::kill(pid_, SIGKILL);
            finish();
        }
        ::close(output_);
    }
    CliRun(const CliRun&) = delete;
    CliRun& operator=(const CliRun&) = delete;

    // Reads until the output holds `text` or `limit` passes; whether it does.
    bool readUntil(std::string_view text, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (text_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd p{output_, POLLIN, 0};
            if (left <= 0ms || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            if (!readSome()) return false;
        }
        return true;
    }
    // Reads to the end and waits for the run: its wait status.
    int finish() {
        while (readSome()) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return status;
    }
    void interrupt() const { ::kill(pid_, SIGINT); }
    const std::string& text() const { return text_; }

  private:
    bool readSome() {
        char buffer[4096];
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n <= 0) return false;
        text_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    bool reaped_ = false;
    std::string text_;
};

class CliWait : public testing::Test {
  protected:
    CliWait() {
        account.addMovement(*Date::fromYmd(2026, 1, 10), -2500, *Date::fromYmd(2026, 1, 10),
                            "Altre uscite");
        account.close();
        zup::movements::writeCategoryTable(
            (account.folder() / "CAUSALI.DBF").string(),
            {{"Altre uscite", 0, "DARE"}, {"Altre entrate", 0, "AVERE"}});
    }

    zup::testing::ScriptedPort port;
    zup::testing::SampleAccount account{"cli-attesa"};
};

// While another copy keeps the category table, the command says once on the standard error
// that it waits, and Ctrl+C ends the wait and the run with nothing written.
TEST_F(CliWait, SaysItWaitsOnceAndCtrlCEndsTheRunWithNothingWritten) {
    const fs::path table = account.folder() / "CASA.DBF";
    const std::string before = bytesOf(table);
    ExclusiveHolder holder(account.folder() / "CAUSALI.DBF");
    CliRun run(account.folder(), {"movimento", "CASA.DBF", "--data", "01/02/2026", "--importo",
                                  "10,00", "--causale", "Altre uscite"});
    ASSERT_TRUE(run.readUntil(kWaitText, 10s)) << run.text();
    // Still waiting, and silent, a while later.
    EXPECT_FALSE(run.readUntil("\n\n", 500ms)) << run.text();
    EXPECT_EQ(run.text(), kWaitText);
    run.interrupt();
    const int status = run.finish();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status << run.text();
    EXPECT_EQ(run.text().find(kWaitText, 1), std::string::npos) << run.text();
    EXPECT_EQ(bytesOf(table), before);
    EXPECT_FALSE(fs::exists(account.folder() / "CASA.NTX"));
}

// A wait that ends by itself says nothing more, and the command does its work.
TEST_F(CliWait, WaitThatEndsLetsTheCommandFinish) {
    std::optional<ExclusiveHolder> holder(std::in_place, account.folder() / "CAUSALI.DBF");
    CliRun run(account.folder(), {"movimento", "CASA.DBF", "--data", "01/02/2026", "--importo",
                                  "10,00", "--causale", "Altre uscite"});
    ASSERT_TRUE(run.readUntil(kWaitText, 10s)) << run.text();
    holder.reset();
    const int status = run.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << run.text();
    EXPECT_EQ(run.text().rfind(kWaitText), 0u) << run.text();
    EXPECT_NE(run.text().find("01/02/2026\t-10.00"), std::string::npos) << run.text();
}

}  // namespace
