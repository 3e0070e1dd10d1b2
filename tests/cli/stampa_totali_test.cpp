#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "reports/general_totals.h"
#include "reports/sample_account.h"
#include "support/calendar_names.h"
#include "support/clock.h"
#include "support/text.h"
#include "testing/scripted_port.h"

namespace {

namespace fs = std::filesystem;
using zup::support::Amount;
using zup::support::CMNT;
using zup::support::today;
using zup::support::upperText;

std::string run(const fs::path& folder, const std::string& command, int* status = nullptr) {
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

// A word of a PDF page where pdftotext finds it, in points from the page's top left corner.
struct Word {
    std::string text;
    double left, top, right;
};

std::vector<std::vector<Word>> pdfWords(const fs::path& pdf) {
    const std::string html = run(pdf.parent_path(), "pdftotext -bbox '" + pdf.string() + "' -");
    std::vector<std::vector<Word>> pages;
    const std::regex item(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), item);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (!m[1].matched) {
            pages.emplace_back();
            continue;
        }
        pages.back().push_back({m[4], std::stod(m[1]), std::stod(m[2]), std::stod(m[3])});
    }
    return pages;
}

// The first word with this text on or below `below`.
const Word& find(const std::vector<Word>& page, const std::string& text, double below = 0) {
    for (const Word& word : page)
        if (word.text == text && word.top >= below) return word;
    ADD_FAILURE() << "no word " << text;
    static const Word none{};
    return none;
}

class StampaTotali : public testing::Test {
  protected:
    StampaTotali() {
        account.setSettings(Amount::fromCents(100000), "Banca d'Alba",
                            "IT60X0542811101000000123456");
        account.addMovement(today(), -85000, today(), "Rata mutuo o prestito", "", "Mutuo casa");
        account.addMovement(today(), -12050, today(), "Addebito utenze", "", "Enel energia");
        account.addMovement(today(), 215000, today(), "Accredito stipendio");
        account.addMovement(today(), -40000, today(), "Vendita titoli di Stato");
        totals = zup::reports::computeGeneralTotals(account.table(), account.base()).value();
        account.close();
    }
    zup::testing::ScriptedPort port;
    zup::testing::SampleAccount account{"cli-totali"};
    zup::reports::GeneralTotals totals;
};

TEST_F(StampaTotali, TheTextIsTheDialogsWithLineFeeds) {
    int status = -1;
    const std::string output =
        run(account.folder(), std::string("'") + ZUP_CLI + "' totali CASA.DBF", &status);
    ASSERT_EQ(status, 0) << output;
    // The dialog's lines end in CR LF, the command's in LF.
    std::string expected = zup::reports::totalsText(totals);
    std::erase(expected, '\r');
    EXPECT_EQ(output, expected + "\n");
    // The sign column stays, blank or not.
    EXPECT_NE(output.find("Sbilancio movimenti:                 779,50 \n"), std::string::npos);
    EXPECT_NE(output.find("Sbilancio al netto titoli:         1.179,50 \n"), std::string::npos);
}

TEST_F(StampaTotali, ArgumentsAreChecked) {
    for (const std::string arguments :
         {"totali", "totali CASA.DBF --pdf x.pdf", "stampa totali CASA.DBF",
          "stampa riepilogo CASA.DBF --pdf"}) {
        int status = -1;
        const std::string output =
            run(account.folder(), std::string("'") + ZUP_CLI + "' " + arguments, &status);
        EXPECT_EQ(status, 2) << arguments;
        EXPECT_NE(output.find("Uso: zup-cli"), std::string::npos) << arguments << output;
    }
}

// The printed totals: the page header, then the text in a fixed-pitch font, every figure
// ending where the others end.
TEST_F(StampaTotali, ThePrintedTotals) {
    int status = -1;
    const std::string output =
        run(account.folder(), std::string("'") + ZUP_CLI + "' stampa totali CASA.DBF --pdf t.pdf",
            &status);
    ASSERT_EQ(status, 0) << output;
    const std::string text = run(account.folder(), "pdftotext -layout t.pdf -");
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(text.substr(start, end - start));
    ASSERT_GE(lines.size(), 14u) << text;
    EXPECT_EQ(lines[0], "Data: " + today().toText());
    EXPECT_EQ(lines[2], "Banca: Banca d'Alba");
    // pdftotext joins the two blanks after "IBAN:" into one.
    EXPECT_TRUE(lines[3].starts_with("IBAN: ")) << lines[3];
    EXPECT_TRUE(lines[3].ends_with(" IT60X0542811101000000123456")) << lines[3];
    EXPECT_EQ(lines[5], "TOTALI GENERALI");
    const std::vector<std::string> figures{"4", "2.150,00", "1.370,50", "779,50", "1.179,50"};
    for (std::size_t i = 0; i < figures.size(); ++i)
        EXPECT_TRUE(lines[7 + i].ends_with(" " + figures[i])) << lines[7 + i];
    EXPECT_TRUE(lines[13].starts_with("Saldo:")) << lines[13];
    EXPECT_TRUE(lines[13].ends_with(" 1.779,50")) << lines[13];
    for (std::size_t i : {7, 8, 9, 10, 11, 13})
        EXPECT_EQ(lines[i].size(), lines[7].size()) << lines[i];
}

TEST_F(StampaTotali, TheSummaryHasItsColumnsOnTheGrid) {
    int status = -1;
    const std::string output =
        run(account.folder(),
            std::string("'") + ZUP_CLI + "' stampa riepilogo CASA.DBF --pdf r.pdf", &status);
    ASSERT_EQ(status, 0) << output;
    const auto pages = pdfWords(account.folder() / "r.pdf");
    ASSERT_EQ(pages.size(), 3u);
    // The grid from the page head: "BANCA:" at column 0, the page number ending at column 70.
    const double left = find(pages[0], "BANCA:").left;
    const double column = (find(pages[0], "1").right - left) / 70;
    const auto startsAt = [&](const Word& word, int c) {
        EXPECT_NEAR(word.left, left + c * column, 0.5) << word.text;
    };
    const auto endsAt = [&](const Word& word, int c) {
        EXPECT_NEAR(word.right, left + c * column, 0.5) << word.text;
    };

    const auto& ranking = pages[0];
    find(ranking, "GENERALE");
    endsAt(find(ranking, "IMPORTO"), 35);
    endsAt(find(ranking, "MENSILE"), 50);
    endsAt(find(ranking, "CORRENTE"), 65);
    const Word& first = find(ranking, "Mutuo");
    startsAt(first, 0);
    endsAt(find(ranking, "850,00", first.top), 35);
    startsAt(find(ranking, "TOTALE", first.top), 0);
    endsAt(find(ranking, "1.370,50", first.top), 35);

    const auto& flows = pages[1];
    const Word& month = find(flows, upperText(CMNT(today())));
    startsAt(month, 0);
    endsAt(find(flows, "ENTRATE"), 35);
    endsAt(find(flows, "USCITE"), 45);
    endsAt(find(flows, "SALDO"), 55);
    endsAt(find(flows, "2.150,00", month.top), 35);
    endsAt(find(flows, "1.370,50", month.top), 45);
    endsAt(find(flows, "779,50", month.top), 55);

    const auto& detail = pages[2];
    endsAt(find(detail, "IMPORTO"), 35);
    startsAt(find(detail, "Mutuo"), 0);
    endsAt(find(detail, "850,00"), 35);
    startsAt(find(detail, "Totale"), 42);
    endsAt(find(detail, "3"), 70);
}

}  // namespace
