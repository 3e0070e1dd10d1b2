/*
 * Runs the scalare command and its printed forms, stampa scalare and stampa grafico, on an account
 * with a 6.000,00 opening balance and two movements. It checks the statement's lines and totals,
 * the refusals of wrong arguments, and the text of the PDFs. Each test starts the program through
 * a shell in the account folder and reads its merged output and exit status. The PDF tests then
 * extract the page text with pdftotext in layout mode and search it for expected strings.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "reports/sample_account.h"
#include "support/clock.h"
#include "testing/scripted_port.h"

namespace {

namespace fs = std::filesystem;
using zup::support::Amount;
using zup::support::Date;

// Runs any command line in `folder` under the shell, with standard error merged into the returned
// text. The exit code is stored only when `status` is given and popen succeeds.
std::string shell(const fs::path& folder, const std::string& command, int* status = nullptr) {
    const std::string line = "cd '" + folder.string() + "' && " + command + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(line.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
            output.append(buffer.data(), read);
        const int code = WEXITSTATUS(::pclose(pipe));
        if (status) *status = code;
    }
    return output;
}

// Quotes the program path so the shell takes it as one word, while `arguments` are split by the
// shell.
std::string run(const fs::path& folder, const std::string& arguments, int* status = nullptr) {
    return shell(folder, std::string("'") + ZUP_CLI + "' " + arguments, status);
}

// Dereferences without a check, so only valid dd/mm/yyyy texts may be passed.
Date day(const char* text) {
    return *Date::fromText(text);
}

class Scalare : public testing::Test {
  protected:
    Scalare() {
        // Amounts are in cents: 600000 is an opening balance of 6.000,00, -700000 a debit of
        // 7.000,00 and 300000 a credit of 3.000,00.
        account.setSettings(Amount::fromCents(600000), "Banca d'Alba",
                            "IT60X0542811101000000123456");
        // Each movement's value date falls after its book date. The value-date balance used for
        // interest and the book balance used for the average therefore change on different days.
        account.addMovement(day("10/01/2026"), -700000, day("12/01/2026"), "Addebito utenze");
        account.addMovement(day("20/02/2026"), 300000, day("21/02/2026"), "Accredito stipendio");
        account.close();
    }

    zup::testing::ScriptedPort port;
    zup::testing::SampleAccount account{"cli-scalare"};
};

// Value-date balance 6.000,00 for 11 days, -1.000,00 for 40, 2.000,00 for 39; the book balance
// gives an average of (6.000 x 9 - 1.000 x 41 + 2.000 x 40) / 90 = 1.033,33.
TEST_F(Scalare, TheStatementWithLineFeeds) {
    int status = -1;
    const std::string output = run(account.folder(),
                                   "scalare CASA.DBF --dal 01/01/2026 --al 31/03/2026 "
                                   "--tasso-avere 0,5 --tasso-dare 10",
                                   &status);
    ASSERT_EQ(status, 0) << output;
    // The line for value date 12/01 shows a balance of -1.000,00 held 40 days, from 12/01 to
    // 20/02. That gives debtor numbers of 1.000 x 40 = 40.000 and no creditor numbers.
    EXPECT_NE(output.find("12/01/2026         -1.000,00      40                 0            "
                          "40.000\n"),
              std::string::npos)
        << output;
    // Creditor numbers are 6.000 x 11 + 2.000 x 39 = 144.000. Interest is 144.000 x 0,5 / 36.500 =
    // 1,97 and 40.000 x 10 / 36.500 = 10,96. The withholding is 26% of 1,97 = 0,51.
    EXPECT_TRUE(
        output.ends_with("\nNumeri creditori: 144.000\n"
                         "Numeri debitori: 40.000\n"
                         "Interessi creditori: 1,97\n"
                         "Interessi debitori: 10,96\n"
                         "Ritenuta fiscale 26%: 0,51\n"
                         "Giacenza media: 1.033,33\n"
                         "Imposta di bollo: 0,00\n"))
        << output;
}

TEST_F(Scalare, WrongArgumentsAreRefusedWithTheirReason) {
    struct Refusal {
        const char* arguments;
        int status;
        const char* message;
    };
    // Usage mistakes exit 2 with the usage text: a missing --al, an unknown --tasso option, or
    // stampa scalare without --pdf. Wrong values exit 1 with their reason: an impossible day, a
    // start after the end, a rate written 100.5, or a rate of x.
    for (const Refusal& r : std::vector<Refusal>{
             {"scalare CASA.DBF --dal 01/01/2026", 2, "Uso: zup-cli scalare FILE --dal"},
             {"scalare CASA.DBF --dal 01/01/2026 --al 31/03/2026 --tasso 1", 2, "Uso: zup-cli"},
             {"stampa scalare CASA.DBF --dal 01/01/2026 --al 31/03/2026", 2,
              "Uso: zup-cli stampa scalare"},
             {"scalare CASA.DBF --dal 32/01/2026 --al 31/03/2026", 1,
              "Data non valida: 32/01/2026."},
             {"scalare CASA.DBF --dal 01/04/2026 --al 31/03/2026", 1,
              "La data di fine precede quella di inizio del periodo."},
             {"scalare CASA.DBF --dal 01/01/2026 --al 31/03/2026 --tasso-dare 100.5", 1,
              "Tasso non valido: 100.5."},
             {"stampa scalare CASA.DBF --dal 01/01/2026 --al 31/03/2026 --tasso-avere x --pdf "
              "s.pdf",
              1, "Tasso non valido: x."},
         }) {
        int status = -1;
        const std::string output = run(account.folder(), r.arguments, &status);
        EXPECT_EQ(status, r.status) << r.arguments;
        EXPECT_NE(output.find(r.message), std::string::npos) << r.arguments << '\n' << output;
    }
    // The refused stampa scalare run named s.pdf as output, and its invalid rate stops it before
    // the file is created.
    EXPECT_FALSE(fs::exists(account.folder() / "s.pdf"));
}

TEST_F(Scalare, ThePrintedStatementHasTheBankAndIbanOnTop) {
    int status = -1;
    const std::string output = run(account.folder(),
                                   "stampa scalare CASA.DBF --dal 01/01/2026 --al 31/03/2026 "
                                   "--tasso-avere 0,5 --tasso-dare 10 --pdf s.pdf",
                                   &status);
    ASSERT_EQ(status, 0) << output;
    const std::string text = shell(account.folder(), "pdftotext -layout s.pdf -");
    // The header carries the day of printing, so it is compared with the program's clock rather
    // than a fixed date.
    EXPECT_NE(text.find("Data: " + zup::support::today().toText()), std::string::npos) << text;
    EXPECT_NE(text.find("Banca: Banca d'Alba"), std::string::npos) << text;
    EXPECT_NE(text.find("IT60X0542811101000000123456"), std::string::npos) << text;
    EXPECT_NE(text.find("SCALARE E INTERESSI dal 01/01/2026 al 31/03/2026"), std::string::npos);
    EXPECT_NE(text.find("Interessi debitori: 10,96"), std::string::npos) << text;
    EXPECT_NE(text.find("Imposta di bollo: 0,00"), std::string::npos) << text;
}

// The chart's page: the header, the title, the legend, the amounts and the months as text.
TEST_F(Scalare, ThePrintedChartHasItsLabelsAsText) {
    int status = -1;
    const std::string output =
        run(account.folder(),
            "stampa grafico CASA.DBF --dal 01/01/2026 --al 31/03/2026 --pdf g.pdf", &status);
    ASSERT_EQ(status, 0) << output;
    const std::string text = shell(account.folder(), "pdftotext -layout g.pdf -");
    // The legend, the amounts and the month labels Gen, Feb and Mar must come out as extractable
    // text, not only as drawing.
    for (const char* expected :
         {"Banca: Banca d'Alba", "IT60X0542811101000000123456",
          "Saldo per valuta e movimenti mensili dal 01/01/2026 al 31/03/2026", "Saldo per valuta",
          "Entrate del mese", "Uscite del mese", "6.000", "-2.000", "Gen", "Feb", "Mar"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << '\n' << text;
    // A rate option does not belong to the chart command, so the output starts right at its usage
    // text.
    EXPECT_EQ(run(account.folder(),
                  "stampa grafico CASA.DBF --dal 01/01/2026 --al 31/03/2026 "
                  "--tasso-avere 1 --pdf g.pdf",
                  &status)
                  .find("Uso: zup-cli stampa grafico"),
              0u);
}

}  // namespace
