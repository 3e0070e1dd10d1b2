#include "reports/balance_sheet.h"

#include "accounts/account_settings.h"
#include "accounts/base_path.h"
#include "reports/page_grid.h"
#include "support/clock.h"
#include "support/crypt.h"
#include "support/number_format.h"
#include "support/text_codec.h"

namespace zup::reports {

namespace {

// A scrambled text setting as the program shows it.
std::string plainSetting(const accounts::AccountSettings& settings, const char* name) {
    std::string text = support::cp1252ToUtf8(support::CRYPT(settings.text(name)));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string withoutLeadingBlanks(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

}  // namespace

void printBalanceSheet(support::Amount balance, const std::string& basePath) {
    const accounts::AccountSettings settings =
        accounts::RESTOREINI(accounts::settingsFile(basePath));
    TPrinter job("Saldo", true);
    const PrintFont font = job.CreateFont("Arial", 10);
    job.StartPage();
    PRINTTXT({"Data:", support::today().toText()}, job, font);
    PRINTTXT({"Banca:"}, job, font);
    PRINTTXT({plainSetting(settings, "CFG_0002")}, job, font, {.column = 5});
    PRINTTXT({"IBAN:"}, job, font);
    PRINTTXT({plainSetting(settings, "CFG_0005")}, job, font, {.column = 5});
    PRINTTXT({}, job, font);
    PRINTTXT({"Saldo attuale:", withoutLeadingBlanks(support::ENSTR(support::Numeric(balance)))},
             job, font);
    job.EndPage();
    SETPROW(0);
    job.Preview();
}

}  // namespace zup::reports
