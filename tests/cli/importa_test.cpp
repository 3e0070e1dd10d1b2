/*
 * Checks that zup-cli refuses to import or reconcile a camt.053 statement whose account IBAN
 * differs from the one in the account's general data, unless --tutti is given. The fixture writes
 * the settings, the category table and a one-entry statement into the sample account's folder. The
 * test runs the program through a shell for each argument set and compares the merged output and
 * the exit code. All runs share the folder, so their order matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "movements/category_source.h"
#include "reports/sample_account.h"
#include "testing/scripted_port.h"

namespace {

namespace fs = std::filesystem;
using zup::support::Amount;

// Runs zup-cli from `folder` through the shell, with standard error folded into the returned text.
// `arguments` go unquoted, so the shell splits them on spaces. If popen fails, *status keeps the
// caller's value.
std::string run(const fs::path& folder, const std::string& arguments, int* status) {
    const std::string line =
        "cd '" + folder.string() + "' && '" + ZUP_CLI + "' " + arguments + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(line.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
            output.append(buffer.data(), read);
        *status = WEXITSTATUS(::pclose(pipe));
    }
    return output;
}

// An account whose general data give its IBAN, and a camt.053 of another IBAN's account.
class ImportaOtherAccount : public testing::Test {
  protected:
    ImportaOtherAccount() {
        account.setSettings(Amount(), "Banca d'Alba", "IT60X0542811101000000123456");
        account.close();
        zup::movements::writeCategoryTable(
            (account.folder() / "CAUSALI.DBF").string(),
            {{"Altre uscite", 0, "DARE"}, {"Altre entrate", 0, "AVERE"}});
        // The statement writes its IBAN with spaces. The refusal message below shows it without
        // them, so the command prints it in compact form.
        std::ofstream(account.folder() / "estratto.xml")
            << "<?xml version=\"1.0\"?><Document><BkToCstmrStmt><Stmt><Acct><Id>"
               "<IBAN>IT02 L123 4512 3451 2345 6789 012</IBAN></Id></Acct><Ntry>"
               "<Amt Ccy=\"EUR\">12.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>"
               "<BookgDt><Dt>2026-01-20</Dt></BookgDt><AcctSvcrRef>R1</AcctSvcrRef>"
               "<AddtlNtryInf>POS</AddtlNtryInf></Ntry></Stmt></BkToCstmrStmt></Document>";
    }

    zup::testing::ScriptedPort port;
    zup::testing::SampleAccount account{"cli-importa"};
};

TEST_F(ImportaOtherAccount, IsRefusedUnlessTutti) {
    const std::string whose =
        "L'estratto conto è del conto IT02L1234512345123456789012, non di questo conto "
        "(IT60X0542811101000000123456).\n";
    // Refused runs exit 1 for importa, also with --prova, and 2 for riconcilia. Only the --tutti
    // entry imports the single 12,50 debit.
    const struct {
        const char* arguments;
        int status;
        std::string output;
    } runs[] = {
        {"importa CASA.DBF estratto.xml", 1, whose + "Con --tutti lo si importa comunque.\n"},
        {"importa CASA.DBF estratto.xml --prova", 1,
         whose + "Con --tutti lo si importa comunque.\n"},
        {"riconcilia CASA.DBF estratto.xml", 2, whose + "Con --tutti lo si confronta comunque.\n"},
        {"importa CASA.DBF estratto.xml --tutti", 0,
         "Importati: 1 movimento (camt.053), entrate 0,00, uscite 12,50; già importati 0, "
         "probabili doppioni 0, scartati 0.\n"},
    };
    for (const auto& r : runs) {
        int status = -1;
        EXPECT_EQ(run(account.folder(), r.arguments, &status), r.output) << r.arguments;
        EXPECT_EQ(status, r.status) << r.arguments;
    }
    // Runs after the loop, so the movement imported by the --tutti entry is already in the table,
    // and the given balance -12,50 matches that one debit.
    int status = -1;
    const std::string reconciled = run(account.folder(),
                                       "riconcilia CASA.DBF estratto.xml --tutti "
                                       "--saldo -12,50",
                                       &status);
    EXPECT_EQ(status, 0) << reconciled;
}

}  // namespace
