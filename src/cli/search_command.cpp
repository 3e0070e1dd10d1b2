#include "cli/search_command.h"

#include <iostream>
#include <optional>

#include "cli/account_commands_cli.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "cli/movement_command.h"
#include "cli/report_pdf.h"
#include "movements/categories.h"
#include "reports/search.h"
#include "reports/search_print.h"
#include "support/message_service.h"
#include "support/storage/error_rule.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::cli {

namespace {

constexpr const char* kSearchUsage =
    "ricerca FILE [--dal GG/MM/AAAA] [--al GG/MM/AAAA] [--valuta-dal GG/MM/AAAA] "
    "[--valuta-al GG/MM/AAAA] [--causale NOME] [--note TESTO] [--password P]";
constexpr const char* kPrintUsage =
    "stampa ricerca FILE [--dal GG/MM/AAAA] [--al GG/MM/AAAA] [--valuta-dal GG/MM/AAAA] "
    "[--valuta-al GG/MM/AAAA] [--causale NOME] [--note TESTO] --pdf FILE.pdf [--password P]";
// The note field of the search dialog holds this many characters.
constexpr std::size_t kNoteLength = 40;

struct SearchArguments {
    std::string file{};
    std::optional<std::string> from{}, to{}, valueFrom{}, valueTo{};
    std::optional<std::string> category{}, note{}, password{}, pdf{};
};

std::optional<SearchArguments> parse(const std::vector<std::string>& arguments, bool withPdf) {
    SearchArguments parsed;
    OptionValues options = {{"--dal", &parsed.from},
                            {"--al", &parsed.to},
                            {"--valuta-dal", &parsed.valueFrom},
                            {"--valuta-al", &parsed.valueTo},
                            {"--causale", &parsed.category},
                            {"--note", &parsed.note},
                            {"--password", &parsed.password}};
    if (withPdf) options["--pdf"] = &parsed.pdf;
    if (!readArguments(arguments, options, parsed.file) || (withPdf && !parsed.pdf))
        return std::nullopt;
    return parsed;
}

bool readDate(const std::optional<std::string>& text, support::Date& date) {
    if (!text) return true;
    const auto parsed = support::Date::fromText(*text);
    if (!parsed) {
        support::POPMSG("Data non valida: " + *text + ".", support::MessageKind::Info);
        return false;
    }
    date = *parsed;
    return true;
}

// The dialog offers the names of the category table only.
bool knownCategory(const std::string& name) {
    const movements::CategoryLists categories = movements::ACAUSALI();
    if (!categories.complete) return false;
    const std::string wanted = support::upperText(support::trimRight(name));
    for (const movements::Category& c : categories.rows)
        if (support::upperText(support::trimRight(c.name)) == wanted) return true;
    support::POPMSG(
        "Causale sconosciuta: " + name + ".;Le causali sono quelle della tabella CAUSALI.DBF.",
        support::MessageKind::Info);
    return false;
}

bool readNote(const std::optional<std::string>& text, std::string& note) {
    if (!text) return true;
    if (const auto refusal = noteRefusal(*text)) {
        support::POPMSG(*refusal, support::MessageKind::Info);
        return false;
    }
    if (support::utf8Length(*text) > kNoteLength) {
        support::POPMSG("Note troppo lunghe: al massimo 40 caratteri.", support::MessageKind::Info);
        return false;
    }
    note = *text;
    return true;
}

std::optional<reports::SearchCriteria> criteriaOf(const SearchArguments& arguments) {
    reports::SearchCriteria criteria;
    if (!readDate(arguments.from, criteria.from) || !readDate(arguments.to, criteria.to) ||
        !readDate(arguments.valueFrom, criteria.valueFrom) ||
        !readDate(arguments.valueTo, criteria.valueTo) || !readNote(arguments.note, criteria.note))
        return std::nullopt;
    if (arguments.category) {
        if (!knownCategory(*arguments.category)) return std::nullopt;
        criteria.category = *arguments.category;
    }
    return criteria;
}

std::optional<reports::SearchResult> search(OpenedAccount& account,
                                            const reports::SearchCriteria& criteria) {
    return reports::searchMovements(account.table(), account.basePath(), criteria);
}

}  // namespace

std::string commandLineText(const std::string& dialogText) {
    std::string text;
    text.reserve(dialogText.size() + 1);
    for (std::size_t at = 0; at < dialogText.size(); ++at)
        if (!(dialogText[at] == '\r' && at + 1 < dialogText.size() && dialogText[at + 1] == '\n'))
            text += dialogText[at];
    text += '\n';
    return text;
}

int searchCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments, false);
    if (!parsed) return usage(kSearchUsage);
    ConsolePort port;
    bool shown = false;
    support::guarded([&] {
        const auto criteria = criteriaOf(*parsed);
        if (!criteria) return;
        const auto account = openAccountFile(parsed->file, parsed->password);
        if (!account) return;
        if (const auto result = search(*account, *criteria)) {
            std::cout << commandLineText(result->text);
            shown = true;
        }
    });
    return shown ? 0 : 1;
}

int printSearchCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments, true);
    if (!parsed) return usage(kPrintUsage);
    std::optional<reports::SearchCriteria> criteria;
    support::guarded([&] { criteria = criteriaOf(*parsed); });
    if (!criteria) return 1;
    return writeReportPdf(parsed->file, parsed->password, *parsed->pdf,
                          [&](OpenedAccount& account) {
                              const auto result = search(account, *criteria);
                              if (result) reports::printSearchResult(*result);
                              return result.has_value();
                          });
}

}  // namespace zup::cli
