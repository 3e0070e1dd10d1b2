#include "accounts/account_commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "accounts/account_files.h"
#include "accounts/account_forms.h"
#include "accounts/account_password.h"
#include "accounts/account_settings.h"
#include "accounts/base_path.h"
#include "support/program.h"
#include "support/storage/dbf_table.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "support/text.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::accounts;
using namespace zup::support;
using zup::testing::FormScript;
using zup::testing::PortEvent;
namespace fs = std::filesystem;

constexpr const char* kInUseElsewhere =
    "Il file specificato è\r\nattualmente utilizzato\r\nda un altro utente.\r\nIndicare un nuovo "
    "nome.";

// The program's windows as the commands see them: records what they were asked to show.
class FakeWindows : public AccountWindows {
  public:
    bool APERTO(const std::string& base) const override {
        return std::find(shown.begin(), shown.end(), base) != shown.end();
    }
    void APRIFOGLIO(const std::string& base, WorkArea& table) override {
        shown.push_back(base);
        aliases.push_back(table.alias());
    }
    void AGGIORNAMRU(const std::string& base) override { recent.push_back(base); }
    std::vector<std::string> shown, aliases, recent;
};

class AccountCommands : public testing::Test {
  protected:
    AccountCommands() {
        root_ = fs::temp_directory_path() / ("zup-commands-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "program");
        fs::create_directories(root_ / "conti");
        zup::support::setProgramFolder((root_ / "program").string());
        zup::support::PATH() = (root_ / "program").string() + "/";
    }
    ~AccountCommands() override {
        CLOSEALL();
        fs::remove_all(root_);
    }

    std::string path(const std::string& name) const { return (root_ / "conti" / name).string(); }
    // The base path of an account named `name`: its files' name, upper case as created.
    std::string base(const std::string& name) const { return path(upperAscii(name)); }

    // An account made by the program, closed again.
    void makeAccount(const std::string& name, const std::string& password = "") {
        ASSERT_TRUE(createAccountFiles(base(name)));
        closeAccountTable(currentArea().alias(), base(name));
        if (!password.empty()) {
            AccountSettings settings = RESTOREINI(settingsFile(base(name)));
            settings.set("CFG_9999", storedPassword(password));
            ASSERT_EQ(SAVEINI("CFG_*", settingsFile(base(name)), settings), 0);
        }
    }

    std::vector<std::string> messages() const { return port_.messages(); }

    zup::testing::ScriptedPort port_;
    FakeWindows windows_;
    fs::path root_;
};

TEST_F(AccountCommands, NewAccountFromATypedName) {
    port_.answerFile(path("conto"));
    NUOVO(windows_);
    EXPECT_TRUE(fs::exists(path("CONTO.DBF")));
    EXPECT_TRUE(fs::exists(path("CONTO.CFG")));
    EXPECT_EQ(windows_.shown, std::vector<std::string>{base("conto")});
    EXPECT_EQ(windows_.recent, windows_.shown);
    EXPECT_EQ(zup::support::PATH(), (root_ / "conti").string() + "/");
    EXPECT_TRUE(messages().empty());
}

TEST_F(AccountCommands, NewAccountRefusalsStartAgain) {
    struct Case {
        const char* name;
        std::string chosen;
        std::string message;
    };
    const Case cases[] = {
        {"NotDbf", path("conto.txt"), "Sono ammessi solo file con estensione DBF."},
        {"CategoryTable", (root_ / "program" / "causali").string(),
         "Impossibile sovrascrivere il file CAUSALI.DBF.\r\nIndicare un nuovo nome."},
        {"CategoryTableAnyCase", (root_ / "program" / "Causali.DBF").string(),
         "Impossibile sovrascrivere il file CAUSALI.DBF.\r\nIndicare un nuovo nome."},
    };
    for (const Case& c : cases) {
        port_.clear();
        port_.answerFile(c.chosen).answerFile(std::nullopt);
        NUOVO(windows_);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(windows_.shown.empty()) << c.name;
    }
}

TEST_F(AccountCommands, NewAccountOverAnOpenOneIsRefused) {
    windows_.shown.push_back(base("casa"));
    port_.answerFile(path("casa")).answerFile(std::nullopt);
    NUOVO(windows_);
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "Il file specificato è attualmente in uso.\r\nIndicare un nuovo nome."});
}

TEST_F(AccountCommands, ReplacingAsksAndStartsAFreshAccount) {
    makeAccount("casa", "SEGRETO");
    {
        AccountSettings s = RESTOREINI(settingsFile(base("casa")));
        s.set("CFG_LI01", std::string("123456"));
        ASSERT_EQ(SAVEINI("CFG_*", settingsFile(base("casa")), s), 0);
    }
    port_.answerFile(path("casa.DBF")).answer(false);  // no: the dialog again
    port_.answerFile(path("casa.DBF")).answer(true);
    NUOVO(windows_);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Sostituire il file esistente?",
                                                    "Sostituire il file esistente?"}));
    EXPECT_EQ(windows_.shown.size(), 1u);
    EXPECT_FALSE(HASPASSWD(base("casa")));
    EXPECT_FALSE(RESTOREINI(settingsFile(base("casa"))).contains("CFG_LI01"));
}

TEST_F(AccountCommands, NewAccountHeldByAnotherOpenIsRefused) {
    makeAccount("casa");
    DBOPEN(true, tableFile(base("casa")), "ALTRO", true, false);  // another user has it
    port_.answerFile(path("casa")).answer(true).answerFile(std::nullopt);
    NUOVO(windows_);
    EXPECT_EQ(messages().back(), kInUseElsewhere);
    EXPECT_TRUE(windows_.shown.empty());
}

TEST_F(AccountCommands, OpenShowsTheAccount) {
    makeAccount("casa");
    APRI(windows_, path("casa.DBF"));
    EXPECT_EQ(windows_.shown, std::vector<std::string>{base("casa")});
    EXPECT_TRUE(currentArea().used());
    EXPECT_TRUE(fs::exists(indexFile(base("casa"))));
    EXPECT_TRUE(messages().empty());
}

// A crash left the date index and a settings temporary beside the account; another run is
// writing the settings of an account of the same folder, its temporary held.
TEST_F(AccountCommands, OpenAfterACrashTakesOnlyWhatNobodyHolds) {
    makeAccount("casa");
    std::ofstream(indexFile(base("casa")), std::ios::binary) << "indice di un crash";
    const std::string leftover = path("\x7FINIAAAAAA"), live = path("\x7FINIBBBBBB");
    std::ofstream(leftover) << "[Vars]";
    std::ofstream(live) << "[Vars]";
    const int held = ::open(live.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_start = static_cast<off_t>(zup::support::storage::kSharingByte);
    lock.l_len = 1;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);

    APRI(windows_, path("casa.DBF"));

    EXPECT_EQ(windows_.shown, std::vector<std::string>{base("casa")});
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(live));
    closeAccountTable(windows_.aliases.front(), base("casa"));
    EXPECT_FALSE(fs::exists(indexFile(base("casa"))));
    ::close(held);
}

TEST_F(AccountCommands, OpenRefusalsThenTheDialog) {
    makeAccount("casa");
    std::ofstream(settingsFile(base("altro")), std::ios::binary) << "[Vars]\r\nCFG_0001=CALTRO\r\n";
    std::ofstream(tableFile(base("altro")), std::ios::binary) << "x";
    struct Case {
        const char* name;
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {"Deleted", path("sparito.DBF"), "Il file specificato non esiste o è incompleto."},
        {"LowerCaseExtension", path("casa.dbf"), "Sono ammessi solo file con estensione DBF."},
        {"OtherProgram", path("altro.DBF"), "Il file specificato non è di\r\nBrivatta."},
    };
    for (const Case& c : cases) {
        port_.clear();
        port_.answerFile(std::nullopt);
        APRI(windows_, c.file);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.name;
        ASSERT_FALSE(port_.events().empty());
        EXPECT_EQ(port_.events().back().type, PortEvent::Type::OpenFileDialog) << c.name;
    }
    windows_.shown.push_back(base("casa"));
    port_.clear();
    port_.answerFile(std::nullopt);
    APRI(windows_, path("casa.DBF"));
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "Il file specificato è attualmente in uso.\r\nIndicare un nuovo nome."});
}

TEST_F(AccountCommands, PasswordRules) {
    makeAccount("casa", "ABCD");
    struct Case {
        const char* name;
        std::optional<std::string> argument;
        std::optional<std::string> typed;  // nullopt: no prompt expected
        bool opens;
    };
    const Case cases[] = {
        {"RightArgument", "ABCD", std::nullopt, true},
        {"LowerArgumentAsks", "abcd", "abcd", true},  // the field upper-cases what is typed
        {"NoArgumentAsks", std::nullopt, "ABCD", true},
        {"WrongTyped", std::nullopt, "ZZZ", false},
    };
    for (const Case& c : cases) {
        port_.clear();
        windows_.shown.clear();
        CLOSEALL();
        if (c.typed) port_.playForm(FormScript().type(101, *c.typed).press(201));
        if (!c.opens) port_.answerFile(std::nullopt);
        APRI(windows_, path("casa.DBF"), c.argument);
        EXPECT_EQ(windows_.shown.size(), c.opens ? 1u : 0u) << c.name;
        if (!c.opens) {
            EXPECT_EQ(messages(), std::vector<std::string>{"Password non corretta."}) << c.name;
        }
    }
}

TEST_F(AccountCommands, CopyCopiesBothFilesWithoutOpening) {
    makeAccount("casa", "ABCD");
    port_.playForm(FormScript()
                       .type(kCopySourceField, path("casa"))
                       .type(kCopyTargetField, path("copia"))
                       .press(201));
    COPIA(windows_);
    EXPECT_TRUE(fs::exists(path("COPIA.DBF")));
    EXPECT_TRUE(ISPASSWD(base("copia"), "ABCD"));
    EXPECT_TRUE(windows_.shown.empty());
    EXPECT_EQ(port_.waitTexts(), std::vector<std::string>{"Copia in corso."});
    EXPECT_FALSE(port_.waitWindowShown());
}

TEST_F(AccountCommands, CopyRefusalsKeepWhatWasTyped) {
    makeAccount("casa");
    std::string sourceShown;
    port_.playForm(FormScript()
                       .type(kCopySourceField, path("sparito"))
                       .type(kCopyTargetField, path("copia"))
                       .press(201));
    port_.playForm(FormScript()
                       .inspect([&](Form& form) { sourceShown = form.text(kCopySourceField); })
                       .type(kCopySourceField, path("casa"))
                       .type(kCopyTargetField, path("casa.DBF"))
                       .press(201));
    port_.playForm(FormScript().closeBox());
    COPIA(windows_);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "Il file da copiare non esiste o è incompleto.",
                  "Impossibile copiare un conto su se stesso.\r\nIndicare un nuovo nome."}));
    EXPECT_TRUE(sourceShown.starts_with(path("sparito")));
    EXPECT_GT(fs::file_size(path("CASA.DBF")), 0u);  // the source survives
}

TEST_F(AccountCommands, DeleteAsksThenRemovesBothFiles) {
    makeAccount("casa");
    port_.playForm(FormScript().type(kDeleteField, path("casa")).press(201)).answer(false);
    port_.playForm(FormScript().press(201)).answer(true);
    ELIMINA(windows_);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Confermi la cancellazione?",
                                                    "Confermi la cancellazione?"}));
    EXPECT_FALSE(fs::exists(path("CASA.DBF")));
    EXPECT_FALSE(fs::exists(path("CASA.CFG")));
}

TEST_F(AccountCommands, DeleteRefusesAnOpenAccountAndBadNames) {
    makeAccount("casa");
    windows_.shown.push_back(base("casa"));
    port_.playForm(FormScript().type(kDeleteField, path("casa")).press(201));
    port_.playForm(FormScript().type(kDeleteField, path("con")).press(201));
    port_.playForm(FormScript().closeBox());
    ELIMINA(windows_);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Impossibile cancellare il file\r\nin quanto attualmente in uso.",
                              "Nome file non valido."}));
    EXPECT_TRUE(fs::exists(path("CASA.DBF")));
}

// An account is known by its files, not by the letters typed: with CASA open, "casa" is the
// same account for every command, refused before any question (password, replace, delete).
TEST_F(AccountCommands, AnOpenAccountIsRecognisedWhateverTheCaseTyped) {
    makeAccount("casa", "ABCD");
    APRI(windows_, path("Casa.DBF"), std::string("ABCD"));
    ASSERT_EQ(windows_.shown, std::vector<std::string>{path("CASA")});
    EXPECT_EQ(windows_.recent, windows_.shown);
    const std::string inUse =
        "Il file specificato è attualmente in uso.\r\nIndicare un nuovo nome.";

    port_.answerFile(std::nullopt);
    APRI(windows_, path("casa"));
    port_.answerFile(path("casa")).answerFile(std::nullopt);
    NUOVO(windows_);
    port_.playForm(FormScript()
                       .type(kCopySourceField, path("casa"))
                       .type(kCopyTargetField, path("copia"))
                       .press(201));
    port_.playForm(FormScript()
                       .type(kCopySourceField, path("copia"))
                       .type(kCopyTargetField, path("Casa"))
                       .press(201));
    port_.playForm(FormScript().closeBox());
    makeAccount("copia");
    COPIA(windows_);
    port_.playForm(FormScript().type(kDeleteField, path("cASA.DBF")).press(201));
    port_.playForm(FormScript().closeBox());
    ELIMINA(windows_);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  inUse, inUse, "Impossibile copiare il file\r\nin quanto attualmente in uso.",
                  "Il nuovo file specificato è attualmente in uso.\r\nIndicare un nuovo nome.",
                  "Impossibile cancellare il file\r\nin quanto attualmente in uso."}));
    EXPECT_EQ(windows_.shown.size(), 1u);
    EXPECT_TRUE(fs::exists(path("CASA.DBF")));
}

// Files that other programs wrote in lower case are the account's files: found, used under
// their own names, never doubled by an upper-case twin.
TEST_F(AccountCommands, LowerCaseFilesOfOtherProgramsAreTheAccount) {
    makeAccount("conto", "ABCD");
    fs::rename(path("CONTO.DBF"), path("conto.dbf"));
    fs::rename(path("CONTO.CFG"), path("conto.cfg"));
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(root_ / "conti"))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };

    APRI(windows_, path("conto"), std::string("ABCD"));
    ASSERT_EQ(windows_.shown, std::vector<std::string>{path("conto")});
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"CONTO.NTX", "conto.cfg", "conto.dbf"}));
    AccountSettings settings = RESTOREINI(settingsFile(path("conto")));
    settings.set("CFG_LI01", std::string("123456"));
    ASSERT_EQ(SAVEINI("CFG_*", settingsFile(path("conto")), settings), 0);
    closeAccountTable(windows_.aliases.front(), path("conto"));
    EXPECT_EQ(names(), (std::vector<std::string>{"conto.cfg", "conto.dbf"}));
    EXPECT_TRUE(ISPASSWD(path("CONTO"), "ABCD"));

    // Replaced, copied onto and deleted under the names it has.
    port_.clear();
    windows_.shown.clear();
    port_.answerFile(path("CONTO.DBF")).answer(true);
    NUOVO(windows_);
    EXPECT_EQ(messages(), std::vector<std::string>{"Sostituire il file esistente?"});
    EXPECT_EQ(windows_.shown, std::vector<std::string>{path("conto")});
    EXPECT_FALSE(HASPASSWD(path("conto")));
    closeAccountTable(windows_.aliases.back(), path("conto"));
    windows_.shown.clear();
    EXPECT_EQ(names(), (std::vector<std::string>{"conto.cfg", "conto.dbf"}));

    makeAccount("casa", "WXYZ");
    port_
        .playForm(FormScript()
                      .type(kCopySourceField, path("casa"))
                      .type(kCopyTargetField, path("Conto"))
                      .press(201))
        .answer(true);
    COPIA(windows_);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"CASA.CFG", "CASA.DBF", "conto.cfg", "conto.dbf"}));
    EXPECT_TRUE(ISPASSWD(path("conto"), "WXYZ"));

    port_.playForm(FormScript().type(kDeleteField, path("conto")).press(201)).answer(true);
    ELIMINA(windows_);
    EXPECT_EQ(names(), (std::vector<std::string>{"CASA.CFG", "CASA.DBF"}));
}

// Another process holds an account open (exclusively, as the program does) until killed.
class HeldElsewhere {
  public:
    explicit HeldElsewhere(const std::string& table) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            DBOPEN(true, table, "ALTRO", false, false);
            const char done = 1;
            (void)!::write(ready[1], &done, 1);
            ::pause();
            ::_exit(0);
        }
        char done = 0;
        (void)!::read(ready[0], &done, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~HeldElsewhere() {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }

  private:
    pid_t child_ = -1;
};

TEST_F(AccountCommands, AnotherProcessHoldingTheAccountIsRefusedByEveryCommand) {
    makeAccount("casa");
    makeAccount("altro");
    HeldElsewhere held(tableFile(base("casa")));
    port_.answerFile(std::nullopt);
    APRI(windows_, path("casa.DBF"));
    port_.playForm(FormScript()
                       .type(kCopySourceField, path("altro"))
                       .type(kCopyTargetField, path("casa"))
                       .press(201));
    port_.answer(true).playForm(FormScript().closeBox());
    COPIA(windows_);
    port_.playForm(FormScript().type(kDeleteField, path("casa")).press(201));
    port_.answer(true).playForm(FormScript().closeBox());
    ELIMINA(windows_);
    EXPECT_EQ(
        messages(),
        (std::vector<std::string>{
            kInUseElsewhere, "Sostituire il file esistente?",
            "Il nuovo file specificato\r\nè attualmente utilizzato\r\nda un altro utente.\r\n"
            "Indicare un nuovo nome.",
            "Confermi la cancellazione?",
            "Impossibile cancellare il file\r\nin quanto attualmente utilizzato\r\nda un altro "
            "utente."}));
    EXPECT_TRUE(windows_.shown.empty());
    EXPECT_TRUE(fs::exists(path("CASA.DBF")));
    EXPECT_TRUE(fs::exists(path("CASA.CFG")));
}

}  // namespace
