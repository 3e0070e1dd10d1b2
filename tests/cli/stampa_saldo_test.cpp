#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "accounts/account_password.h"
#include "accounts/account_settings.h"
#include "accounts/base_path.h"
#include "reports/sample_account.h"
#include "support/clock.h"
#include "testing/scripted_port.h"

namespace {

namespace fs = std::filesystem;
using zup::support::Amount;
using zup::support::today;

struct CliRun {
    int status = -1;
    std::string output{};  // standard output and error
};

CliRun run(const fs::path& folder, const std::string& arguments,
           const std::string& environment = {}, const fs::path& program = ZUP_CLI) {
    const std::string command = "cd '" + folder.string() + "' && " + environment + " '" +
                                program.string() + "' " + arguments + " 2>&1";
    CliRun result;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
            result.output.append(buffer.data(), read);
        result.status = WEXITSTATUS(::pclose(pipe));
    }
    return result;
}

std::string pdfText(const fs::path& pdf) {
    return run(pdf.parent_path(), "", "true; pdftotext -layout '" + pdf.string() + "' - ; exit 0;")
        .output;
}

class StampaSaldo : public testing::Test {
  protected:
    StampaSaldo() {
        account.setSettings(Amount::fromCents(100000), "Banca d'Alba",
                            "IT60X0542811101000000123456");
        account.addMovement(today(), -25050, today());
        account.addMovement(today(), 7550, today());
        account.close();
        table = account.base() + ".DBF";
        pdf = account.folder() / "saldo.pdf";
    }
    zup::testing::ScriptedPort port;
    zup::testing::SampleAccount account{"cli-saldo"};
    std::string table;
    fs::path pdf;
};

TEST_F(StampaSaldo, WritesTheBalanceSheet) {
    const CliRun result = run(account.folder(), "stampa saldo CASA.DBF --pdf saldo.pdf");
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Data: " + today().toText()), std::string::npos) << text;
    EXPECT_NE(text.find("Banca d'Alba"), std::string::npos) << text;
    EXPECT_NE(text.find("IT60X0542811101000000123456"), std::string::npos) << text;
    EXPECT_NE(text.find("Saldo attuale: 825,00"), std::string::npos) << text;
    // The account is left as it was found: closed, without its date index.
    EXPECT_FALSE(fs::exists(zup::accounts::indexFile(account.base())));
}

TEST_F(StampaSaldo, WorksWithoutAnyPrinterThroughTheVirtualOne) {
    const CliRun result = run(account.folder(), "stampa saldo CASA.DBF --pdf saldo.pdf",
                              "CUPS_SERVER=/nessun/server");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(pdfText(pdf).find("Saldo attuale: 825,00"), std::string::npos);
}

TEST_F(StampaSaldo, NeedsNoDisplayWhateverQtPlatformIsAsked) {
    for (const std::string environment :
         {"env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY",
          "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb"}) {
        fs::remove(pdf);
        const CliRun result =
            run(account.folder(), "stampa saldo CASA.DBF --pdf saldo.pdf", environment);
        ASSERT_EQ(result.status, 0) << environment << ": " << result.output;
        EXPECT_NE(pdfText(pdf).find("Saldo attuale: 825,00"), std::string::npos) << environment;
    }
}

// Outside a desktop session there is no runtime folder; Qt's complaint about it, or anything else
// of Qt's, is no message of the command.
TEST_F(StampaSaldo, PrintsNothingOfQtsOwn) {
    for (const std::string environment :
         {"env -u XDG_RUNTIME_DIR", "env XDG_RUNTIME_DIR=/nessuna/cartella"}) {
        fs::remove(pdf);
        const CliRun result =
            run(account.folder(), "stampa saldo CASA.DBF --pdf saldo.pdf", environment);
        EXPECT_EQ(result.status, 0) << environment;
        EXPECT_EQ(result.output, "") << environment;
        EXPECT_NE(pdfText(pdf).find("Saldo attuale: 825,00"), std::string::npos) << environment;
    }
}

// A copy of zup-cli elsewhere looks for the PDF renderer where an installation puts it beside
// the program, and nowhere else: not where the current folder would put it.
TEST_F(StampaSaldo, RendererIsLoadedFromBesideTheProgramOnly) {
    const fs::path module(ZUP_RENDER_MODULE_FILE);
    const fs::path besideProgram = fs::relative(module, fs::path(ZUP_CLI).parent_path());
    const fs::path program = account.folder() / "programma" / "bin" / "zup-cli";
    const fs::path current = account.folder() / "dati";
    fs::create_directories(program.parent_path());
    fs::create_directories(current);
    fs::copy_file(ZUP_CLI, program);
    // Where a lookup relative to the current folder would find a working renderer.
    fs::create_directories((current / besideProgram).parent_path());
    fs::copy_file(module, current / besideProgram);
    const fs::path installed = (program.parent_path() / besideProgram).lexically_normal();
    fs::create_directories(installed.parent_path());

    struct Case {
        std::string renderer;  // "": none beside the program; "copia": the real one
        int status;
        std::string says;
    };
    for (const Case& c :
         {Case{"", 1, "Impossibile caricare il modulo per i PDF: " + installed.string() + ": "},
          Case{"non sono una libreria", 1,
               "Impossibile caricare il modulo per i PDF: " + installed.string()},
          Case{"copia", 0, ""}}) {
        fs::remove(installed);
        if (c.renderer == "copia")
            fs::copy_file(module, installed);
        else if (!c.renderer.empty())
            std::ofstream(installed) << c.renderer;
        const CliRun result =
            run(current, "stampa saldo '" + table + "' --pdf saldo.pdf", "", program);
        EXPECT_EQ(result.status, c.status) << c.renderer << ": " << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
        EXPECT_EQ(fs::exists(current / "saldo.pdf"), c.status == 0) << c.renderer;
        if (c.status != 0) {
            EXPECT_NE(result.output.find("PDF non creato: saldo.pdf"), std::string::npos);
        }
    }
}

TEST_F(StampaSaldo, PasswordAndArgumentsAreChecked) {
    zup::accounts::AccountSettings settings =
        zup::accounts::RESTOREINI(zup::accounts::settingsFile(account.base()));
    settings.set("CFG_9999", zup::accounts::storedPassword("SEGRETO"));
    ASSERT_EQ(
        zup::accounts::SAVEINI("CFG_*", zup::accounts::settingsFile(account.base()), settings), 0);
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    };
    for (const Case& c : {
             Case{"stampa saldo CASA.DBF --pdf saldo.pdf", 1, "Password non corretta."},
             Case{"stampa saldo CASA.DBF --pdf saldo.pdf --password segreto", 1,
                  "Password non corretta."},
             Case{"stampa saldo CASA.TXT --pdf saldo.pdf --password SEGRETO", 1,
                  "Sono ammessi solo file con estensione DBF."},
             Case{"stampa saldo CASA.DBF", 2, "Uso:"},
             Case{"stampa saldo CASA.DBF --pdf saldo.pdf --password SEGRETO", 0, ""},
         }) {
        const CliRun result = run(account.folder(), c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments << ": " << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << c.arguments;
        EXPECT_EQ(fs::exists(pdf), c.status == 0) << c.arguments;
    }
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The balance sheet opens the account as "saldo" does: what "saldo" refuses, it refuses with
// the same message, before it writes any PDF or touches the table.
TEST_F(StampaSaldo, OpensTheAccountAsSaldoDoes) {
    const fs::path settings = account.folder() / "CASA.CFG";
    const std::string ours = fileBytes(settings);
    const std::string withPassword = [&] {
        zup::accounts::AccountSettings s = zup::accounts::RESTOREINI(settings.string());
        s.set("CFG_9999", zup::accounts::storedPassword("SEGRETO"));
        EXPECT_EQ(zup::accounts::SAVEINI("CFG_*", settings.string(), s), 0);
        return fileBytes(settings);
    }();
    struct Case {
        std::string name;
        std::optional<std::string> settingsBytes;  // nullopt: no settings file
        std::string arguments;
        int status;
        std::string says;
    };
    const std::string bom = "\xEF\xBB\xBF";
    {  // a movement marked deleted: any open would pack it away
        std::fstream dbf(account.folder() / "CASA.DBF",
                         std::ios::in | std::ios::out | std::ios::binary);
        unsigned char header[10] = {};
        dbf.read(reinterpret_cast<char*>(header), sizeof header);
        dbf.seekp(header[8] | header[9] << 8);
        dbf.put('*');
    }
    for (const Case& c : {
             Case{"ForeignSignature", "[Vars]\r\nCFG_0001=CALTRO\r\n", "", 1,
                  "Il file specificato non è di\nBrivatta."},
             Case{"NoSettingsFile", std::nullopt, "", 1,
                  "Il file specificato non esiste o è incompleto."},
             Case{"PasswordNotGiven", withPassword, "", 1, "Password non corretta."},
             Case{"PasswordAfterAByteOrderMark", bom + withPassword, "", 1,
                  "Password non corretta."},
             Case{"ByteOrderMarkAndPassword", bom + withPassword, " --password SEGRETO", 0, ""},
             Case{"ByteOrderMark", bom + ours, "", 0, ""},
         }) {
        fs::remove(settings);
        if (c.settingsBytes) std::ofstream(settings, std::ios::binary) << *c.settingsBytes;
        const std::string table = fileBytes(account.folder() / "CASA.DBF");
        fs::remove(pdf);
        const CliRun saldo = run(account.folder(), "saldo CASA.DBF" + c.arguments);
        const CliRun sheet =
            run(account.folder(), "stampa saldo CASA.DBF --pdf saldo.pdf" + c.arguments);
        EXPECT_EQ(saldo.status, c.status) << c.name << ": " << saldo.output;
        EXPECT_EQ(sheet.status, c.status) << c.name << ": " << sheet.output;
        EXPECT_NE(saldo.output.find(c.says), std::string::npos) << c.name << ": " << saldo.output;
        EXPECT_NE(sheet.output.find(c.says), std::string::npos) << c.name << ": " << sheet.output;
        EXPECT_EQ(fs::exists(pdf), c.status == 0) << c.name;
        if (c.status != 0) {
            EXPECT_EQ(fileBytes(account.folder() / "CASA.DBF"), table) << c.name;
            EXPECT_NE(sheet.output.find("PDF non creato: saldo.pdf"), std::string::npos) << c.name;
        }
    }
}

}  // namespace
