// zup-cli: the program's logic from a shell, for scripts and batch work.
#include <QApplication>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/console_port.h"
#include "cli/print_balance_command.h"
#include "movements/business_calendar.h"
#include "movements/value_date.h"
#include "support/calendar_names.h"
#include "support/date.h"

namespace {

using zup::support::Date;

int usage() {
    std::cerr << "Uso: zup-cli valuta GG/MM/AAAA GIORNI   (data valuta)\n"
                 "      zup-cli festivo GG/MM/AAAA        (giorno non lavorativo?)\n"
                 "      zup-cli stampa saldo FILE.DBF --pdf FILE.pdf [--password P]\n";
    return 2;
}

bool readDate(std::string_view text, Date& date) {
    const auto parsed = Date::fromText(text);
    if (!parsed || parsed->isEmpty()) {
        std::cerr << "Data non valida: " << text << '\n';
        return false;
    }
    date = *parsed;
    return true;
}

bool readInteger(const std::string& text, int& value) {
    std::size_t used = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == text.size() && used > 0) return true;
    std::cerr << "Numero non valido: " << text << '\n';
    return false;
}

// Reports are laid out and written by the program's own printing code, which needs Qt even
// without a screen.
int printBalance(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zup::cli::ConsolePort port;
    return zup::cli::printBalanceCommand({argv + 3, argv + argc});
}

void printDate(Date date) {
    std::cout << zup::support::CDAY(date) << ' ' << date.toText() << '\n';
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string command = argc > 1 ? argv[1] : "";
    Date date;
    int offset = 0;
    if (command == "valuta" && argc == 4) {
        if (!readDate(argv[2], date) || !readInteger(argv[3], offset)) return 1;
        printDate(zup::movements::VALUTA(date, offset));
        return 0;
    }
    if (command == "festivo" && argc == 3) {
        if (!readDate(argv[2], date)) return 1;
        std::cout << (zup::movements::ISFEST(date) ? "sì" : "no") << '\n';
        return 0;
    }
    if (command == "stampa" && argc >= 3 && std::string_view(argv[2]) == "saldo")
        return printBalance(argc, argv);
    return usage();
}
