#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/message_service.h"
#include "support/storage/errors.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "testing/scripted_port.h"

namespace zup::storage_testing {

namespace fs = std::filesystem;
using support::FieldSpec;

// The movement table of an account.
inline std::vector<FieldSpec> movementFields() {
    return {{"DATA", 'D', 8, 0},     {"IMPORTO", 'N', 10, 2}, {"VALUTA", 'D', 8, 0},
            {"CAUSALE", 'C', 25, 0}, {"ASSEGNO", 'C', 12, 0}, {"NOTE", 'C', 40, 0}};
}

// The error rule names files in upper case.
inline std::string corruptMessage(const std::string& path) {
    return "Il file " + path + " risulta corrotto.";
}

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every test runs in a fresh folder of its own, which is also the current folder (the lock
// table lives there), with a session folder inside it and a scripted user.
class StorageTest : public ::testing::Test {
  protected:
    StorageTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests: one folder
        dir_ =
            fs::temp_directory_path() / ("zup_storage_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "session");
        previous_ = fs::current_path();
        fs::current_path(dir_);
        support::setSessionFolder((dir_ / "session").string());
        support::setSessionName(std::string(8, ' '));
        support::setDeletedHidden(true);
        support::setUpperCaseFileNames(true);
        support::setNETERR(false);
        support::setProgramExit([this](int code) { exitCodes.push_back(code); });
    }

    ~StorageTest() override {
        support::CLOSEALL();
        support::POPMSG(std::nullopt);
        support::setProgramExit(nullptr);
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir() const { return dir_; }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A movement table "name.DBF" holding `rows` (DATA, IMPORTO, NOTE), open exclusively in
    // the current area.
    struct Row {
        std::string data;
        std::string importo;
        std::string note;
    };
    void makeMovements(const std::string& name, const std::vector<Row>& rows) {
        support::DBGEN(name, movementFields());
        support::DBOPEN(false, name, "", false, false);
        for (const Row& row : rows)
            appendRow(row);
        support::currentArea().commit();
    }
    void appendRow(const Row& row) {
        support::WorkArea& a = support::currentArea();
        a.appendBlank();
        a.setText("DATA", row.data);
        a.setText("IMPORTO", std::string(10 - row.importo.size(), ' ') + row.importo);
        a.setText("NOTE", row.note);
        a.unlock();
    }
    // The record numbers visited from the top to the end of file.
    static std::vector<std::uint32_t> walk() {
        std::vector<std::uint32_t> seen;
        support::WorkArea& a = support::currentArea();
        for (a.goTop(); !a.eof(); a.skip(1))
            seen.push_back(a.recno());
        return seen;
    }

    testing::ScriptedPort port;
    std::vector<int> exitCodes;

  private:
    fs::path dir_;
    fs::path previous_;
};

// A child process running `body`; its exit status is 0 when the body returned.
class Child {
  public:
    explicit Child(const std::function<void()>& body) {
        pid_ = ::fork();
        if (pid_ == 0) {
            try {
                body();
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) wait();
    }
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// A one-shot signal between a child and the test: the child writes a byte when it is ready.
class Pipe {
  public:
    Pipe() {
        if (::pipe(fds_) != 0) ADD_FAILURE() << "pipe";
    }
    ~Pipe() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    void signal() const {
        const char c = 1;
        if (::write(fds_[1], &c, 1) != 1) ::_exit(3);
    }
    // True when a signal is waiting (the writing end must be closed by all children by now).
    bool poll() const {
        ::close(fds_[1]);
        fds_[1] = -1;
        char c = 0;
        return ::read(fds_[0], &c, 1) == 1;
    }
    void waitForSignal() const {
        char c = 0;
        if (::read(fds_[0], &c, 1) != 1) ADD_FAILURE() << "child gave no signal";
    }

  private:
    mutable int fds_[2] = {-1, -1};
};

}  // namespace zup::storage_testing
