/*
 * Checks zup-cli on an account whose folder only root could write to, with the program run from a
 * separate writable working folder. The fixture builds the account, moves its table and settings
 * into a read-only directory, and writes the category table into the working folder. The test runs
 * each reading command as an unprivileged user, then a writing one, and compares the table's bytes
 * before and after. Under root the program runs as uid and gid 65534, since root would write
 * through the permission bits.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "movements/category_source.h"
#include "reports/sample_account.h"
#include "testing/scripted_port.h"

namespace {

namespace fs = std::filesystem;
using zup::support::Amount;
using zup::support::Date;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs zup-cli in `folder` as a user who may not write where this one may: root, who writes
// anything but read-only media, runs it as nobody.
std::string runAsOrdinaryUser(const fs::path& folder, const std::string& arguments, int* status) {
    // setpriv drops to uid and gid 65534 with no supplementary groups. Other users already lack
    // write access, so they run the program directly.
    const std::string user =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string line =
        "cd '" + folder.string() + "' && " + user + "'" + ZUP_CLI + "' " + arguments + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(line.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
            output.append(buffer.data(), read);
        *status = WEXITSTATUS(::pclose(pipe));
    }
    return output;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search resumes one character past each match, so overlapping occurrences are counted
    // too.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// An account on media the command line cannot write to: the commands that only read it work
// and say once that it is read-only; one that writes is refused; the table stays as it was.
class CliReadOnly : public testing::Test {
  protected:
    CliReadOnly() {
        account.addMovement(*Date::fromYmd(2026, 1, 10), -2500, *Date::fromYmd(2026, 1, 10),
                            "Altre uscite", "", "spesa");
        account.addMovement(*Date::fromYmd(2026, 1, 5), 10000, *Date::fromYmd(2026, 1, 5),
                            "Altre entrate", "", "stipendio");
        account.close();
        work = account.folder() / "lavoro";
        fs::create_directory(work);
        zup::movements::writeCategoryTable(
            (work / "CAUSALI.DBF").string(),
            {{"Altre uscite", 0, "DARE"}, {"Altre entrate", 0, "AVERE"}});
        // fs::perms::all makes the working folder writable by everyone, so the dropped user can
        // create the PDF there.
        fs::permissions(work, fs::perms::all);
        fs::permissions(work / "CAUSALI.DBF", fs::perms(0644));
        conti = account.folder() / "conti";
        fs::create_directory(conti);
        for (const char* name : {"CASA.DBF", "CASA.CFG"}) {
            fs::rename(account.folder() / name, conti / name);
            fs::permissions(conti / name, fs::perms(0644));
        }
        // The account folder stays traversable for the other user. conti loses its write bits
        // last, after the renames into it, because moving files in needs write access.
        fs::permissions(account.folder(), fs::perms(0755));
        fs::permissions(conti, fs::perms(0555));
    }
    // Gives conti its write bits back so the files inside can be removed afterwards, and deletes
    // the working folder.
    ~CliReadOnly() override {
        fs::permissions(conti, fs::perms(0755));
        fs::remove_all(work);
    }

    zup::testing::ScriptedPort port;
    zup::testing::SampleAccount account{"cli-sola-lettura"};
    fs::path work, conti;
};

TEST_F(CliReadOnly, ReadingCommandsWorkAndSaySoOnce) {
    const std::string table = (conti / "CASA.DBF").string();
    const std::string before = bytesOf(table);
    // A std::string loop variable copies each literal, so that `+` and starts_with work on it.
    for (const std::string command :
         {"elenco", "saldo", "totali", "ricerca", "assegni", "stampa saldo"}) {
        std::string arguments = command + " '" + table + "'";
        if (command.starts_with("stampa"))
            arguments += " --pdf '" + (work / "s.pdf").string() + "'";
        int status = -1;
        const std::string output = runAsOrdinaryUser(work, arguments, &status);
        EXPECT_EQ(status, 0) << command << "\n" << output;
        // Each run must show exactly one read-only notice and no message containing "corrotto".
        EXPECT_EQ(count(output, "Conto in sola lettura\n"), 1u) << command << "\n" << output;
        EXPECT_EQ(output.find("corrotto"), std::string::npos) << command << "\n" << output;
    }
    int status = -1;
    const std::string listed = runAsOrdinaryUser(work, "elenco '" + table + "'", &status);
    // The 05/01 income, added second, lists before the 10/01 expense, so the listing follows the
    // dates rather than the order of entry.
    EXPECT_LT(listed.find("stipendio"), listed.find("spesa")) << listed;
    const std::string added = runAsOrdinaryUser(
        work,
        "movimento '" + table + "' --data 01/02/2026 --importo 10,00 --causale 'Altre uscite'",
        &status);
    // The write is refused with status 1, the table's bytes are unchanged, and no CASA.NTX appears
    // in the read-only folder.
    EXPECT_EQ(status, 1) << added;
    // The drive checks that come before any write say it first.
    EXPECT_NE(added.find("Disco protetto da scrittura."), std::string::npos) << added;
    EXPECT_EQ(bytesOf(table), before);
    EXPECT_FALSE(fs::exists(conti / "CASA.NTX"));
}

}  // namespace
