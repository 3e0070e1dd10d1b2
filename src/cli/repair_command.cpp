#include "cli/repair_command.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "accounts/account_files.h"
#include "accounts/account_password.h"
#include "accounts/account_repair.h"
#include "accounts/base_path.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "support/message_service.h"
#include "support/storage/error_rule.h"

namespace zup::cli {

namespace {

std::optional<std::string> refuse(std::string_view message) {
    support::POPMSG(message, support::MessageKind::Info);
    return std::nullopt;
}

bool exists(const std::string& file) {
    std::error_code ignored;
    return std::filesystem::exists(file, ignored);
}

// The account the file names, after the open command's own checks.
std::optional<std::string> checkedAccount(const std::string& file,
                                          const std::optional<std::string>& password) {
    const auto base = accounts::accountBasePath(file);
    if (!base) return refuse(accounts::kOnlyDbfMessage);
    if (!exists(accounts::tableFile(*base)) || !exists(accounts::settingsFile(*base)))
        return refuse("Il file specificato non esiste o è incompleto.");
    if (accounts::HASPASSWD(*base) && !(password && accounts::ISPASSWD(*base, *password)))
        return refuse("Password non corretta.");
    if (!accounts::hasProgramSignature(*base)) return refuse(accounts::kNotOurFileMessage);
    return base;
}

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

std::string numbers(const std::vector<std::uint32_t>& moved) {
    std::string text;
    for (const std::uint32_t n : moved)
        text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

void printReport(const accounts::RepairReport& report) {
    if (!report.repaired) {
        std::cout << "Il conto non ha bisogno di riparazioni: non è stato cambiato nulla.\n";
        return;
    }
    std::cout << "Conto riparato: "
              << counted(report.kept, "movimento conservato", "movimenti conservati");
    if (report.moved.empty())
        std::cout << ", nessun record illeggibile";
    else
        std::cout << ", "
                  << counted(report.moved.size(), "record illeggibile spostato",
                             "record illeggibili spostati")
                  << " in " << report.rejectsTable << " (numero " << numbers(report.moved) << ')';
    std::cout << ".\nCopia del conto com'era: " << report.copyTable << " e " << report.copySettings
              << ".\n";
}

}  // namespace

int repairCommand(const std::vector<std::string>& arguments) {
    std::string file;
    std::optional<std::string> password;
    if (!readArguments(arguments, {{"--password", &password}}, file))
        return usage("ripara FILE [--password P]");
    ConsolePort port;
    std::optional<accounts::RepairReport> report;
    const bool done = support::guarded([&] {
        if (const auto base = checkedAccount(file, password))
            report = accounts::repairAccount(*base);
    });
    if (!done || !report) return 1;
    printReport(*report);
    return 0;
}

}  // namespace zup::cli
