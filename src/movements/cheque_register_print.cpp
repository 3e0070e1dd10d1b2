#include "movements/cheque_register_form.h"
#include "reports/memo_print.h"
#include "reports/page_grid.h"
#include "reports/report_lines.h"
#include "support/clock.h"

namespace zup::movements {

namespace {

constexpr int kRegisterMargin = 3;

// The register's own margin for as long as it prints, the program's again after.
struct RegisterMargin {
    RegisterMargin() : previous(reports::setLeftMargin(kRegisterMargin)) {}
    ~RegisterMargin() { reports::setLeftMargin(previous); }
    RegisterMargin(const RegisterMargin&) = delete;
    RegisterMargin& operator=(const RegisterMargin&) = delete;
    int previous;
};

}  // namespace

void printChequeRegister(const ChequeRegister& chequeRegister) {
    const std::vector<reports::HeaderLine> header = {
        reports::fixedLine("ASSEGNI EMESSI"),
        {},
        [](const reports::TPrinter&) { return "Data: " + support::today().toText(); },
        {},
        reports::fixedLine("Banca: " + chequeRegister.bank),
        reports::fixedLine("IBAN: " + chequeRegister.iban),
        {},
        reports::fixedLine(std::string(kRegisterHeading)),
        reports::fixedLine(std::string(kRegisterWidth, '-')),
    };
    const RegisterMargin margin;
    const std::string_view body = reports::withoutHeading(chequeRegister.text);
    // An empty register still prints its page header, over one blank line.
    reports::MEMOPRT(body.empty() ? " " : body, "Assegni emessi", header, true, true);
}

}  // namespace zup::movements
