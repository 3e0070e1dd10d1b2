#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "storage_fixture.h"
#include "support/file_copy.h"
#include "support/folder_cleanup.h"
#include "support/ini_file.h"
#include "support/storage/error_rule.h"

namespace zup::storage_testing {
namespace {

using namespace support;

// A FIFO or a device under the name of one of the program's files: every reader must refuse it
// at once. Opening a FIFO for reading waits for a writer that never comes, and a device such as
// /dev/zero never ends; either would hang the program with the account held.
class NonRegularFiles : public StorageTest {
  protected:
    void plantFifo(const std::string& name) { ASSERT_EQ(::mkfifo(path(name).c_str(), 0666), 0); }
    void plantEndlessDevice(const std::string& name) {
        fs::create_symlink("/dev/zero", dir() / name);
    }

    // The exit status of `check` run in a child that is stopped after five seconds (SIGALRM),
    // or as soon as it writes a file beyond a megabyte (a copy of a device that never ends).
    static int statusWithinFiveSeconds(const std::function<bool()>& check) {
        Child child([&] {
            const rlimit megabyte{1 << 20, 1 << 20};
            ::setrlimit(RLIMIT_FSIZE, &megabyte);
            ::alarm(5);
            ::_exit(check() ? 0 : 1);
        });
        return child.wait();
    }

    // The one message the error rule shows when `body` refuses the file: it must abort.
    bool refusedWith(const std::function<void()>& body, const std::string& message) {
        try {
            body();
            return false;
        } catch (const AbortSignal&) {
            return port.messages() == std::vector<std::string>{message};
        }
    }

    std::string accessMessage(const std::string& name) const {
        return "Impossibile accedere al file " + path(name) + ".";
    }
};

TEST_F(NonRegularFiles, EveryReaderRefusesThemAtOnce) {
    struct Case {
        const char* what;
        const char* name;
        bool fifo;
        std::function<bool()> check;
    };
    const Case cases[] = {
        {"shared read-only table open", "CONTO.DBF", true,
         [&] {
             return refusedWith([] { DBOPEN(true, "CONTO", "", true, true); },
                                accessMessage("CONTO.DBF"));
         }},
        {"exclusive table open", "CONTO.DBF", true,
         [&] { return refusedWith([] { DBOPEN(true, "CONTO"); }, accessMessage("CONTO.DBF")); }},
        {"table open of a device", "CONTO.DBF", false,
         [&] { return refusedWith([] { DBOPEN(true, "CONTO"); }, accessMessage("CONTO.DBF")); }},
        {"settings file", "CONTO.CFG", true, [&] { return !readIniFile(path("CONTO.CFG")); }},
        {"settings file of a device", "CONTO.CFG", false,
         [&] { return !readIniFile(path("CONTO.CFG")); }},
        {"copy source", "CONTO.DBF", true,
         [&] {
             return refusedWith(
                        [&] {
                            underErrorRule([&] { copyFile(path("CONTO.DBF"), path("COPIA.DBF")); });
                        },
                        accessMessage("CONTO.DBF")) &&
                    !fs::exists(dir() / "COPIA.DBF");
         }},
        {"copy source of a device", "CONTO.DBF", false,
         [&] {
             return refusedWith(
                        [&] {
                            underErrorRule([&] { copyFile(path("CONTO.DBF"), path("COPIA.DBF")); });
                        },
                        accessMessage("CONTO.DBF")) &&
                    !fs::exists(dir() / "COPIA.DBF");
         }},
        {"marker test of the clean-up", "USER", true, [&] { return !heldByLiveRun(path("USER")); }},
    };
    for (const Case& c : cases) {
        fs::remove(dir() / c.name);
        c.fifo ? plantFifo(c.name) : plantEndlessDevice(c.name);
        EXPECT_EQ(statusWithinFiveSeconds(c.check), 0)
            << c.what << " (" << 128 + SIGALRM << " means still waiting after five seconds)";
        fs::remove(dir() / c.name);
    }
}

}  // namespace
}  // namespace zup::storage_testing
