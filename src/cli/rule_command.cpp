#include "cli/rule_command.h"

#include <iostream>
#include <optional>

#include "cli/account_commands_cli.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "cli/known_category.h"
#include "statements/category_rules.h"
#include "statements/rule_editing.h"
#include "statements/statement_import.h"
#include "support/message_service.h"
#include "support/storage/error_rule.h"

namespace zup::cli {

namespace {

using statements::CategoryRule;

// A change to a rule already there: its number (from 1) and what becomes of it.
struct RuleChange {
    std::string number{};
    int move = 0;  // -1 up, +1 down, 0 deleted
};

struct RuleArguments {
    std::string file{};
    std::optional<std::string> password{};
    std::optional<CategoryRule> rule{};
    std::optional<RuleChange> change{};
};

std::optional<RuleChange> changeOf(const std::optional<std::string>& deleted,
                                   const std::optional<std::string>& up,
                                   const std::optional<std::string>& down) {
    if (deleted) return RuleChange{*deleted, 0};
    if (up) return RuleChange{*up, -1};
    if (down) return RuleChange{*down, 1};
    return std::nullopt;
}

std::optional<RuleArguments> parse(const std::vector<std::string>& arguments) {
    RuleArguments parsed;
    std::optional<std::string> contains, equals, category, deleted, up, down;
    bool in = false, out = false;
    if (!readArguments(arguments,
                       {{"--contiene", &contains},
                        {"--uguale", &equals},
                        {"--causale", &category},
                        {"--elimina", &deleted},
                        {"--su", &up},
                        {"--giu", &down},
                        {"--password", &parsed.password}},
                       {{"--entrate", &in}, {"--uscite", &out}}, {&parsed.file}))
        return std::nullopt;
    const std::optional<std::string>& text = contains ? contains : equals;
    parsed.change = changeOf(deleted, up, down);
    const int changes = (deleted ? 1 : 0) + (up ? 1 : 0) + (down ? 1 : 0) + (text ? 1 : 0);
    if (changes > 1) return std::nullopt;
    if ((contains && equals) || (in && out) || (text && text->empty())) return std::nullopt;
    if (text.has_value() != category.has_value() || ((in || out) && !text)) return std::nullopt;
    if (!text) return parsed;
    CategoryRule rule;
    rule.match = equals ? CategoryRule::Match::Equals : CategoryRule::Match::Contains;
    rule.sign = in    ? CategoryRule::Sign::In
                : out ? CategoryRule::Sign::Out
                      : CategoryRule::Sign::Any;
    rule.text = *text;
    rule.category = *category;
    parsed.rule = rule;
    return parsed;
}

// The rule the number names, from 0; nothing, after the user has been told, when there is none.
std::optional<std::size_t> ruleIndex(const std::string& number, std::size_t count) {
    std::size_t index = 0;
    const bool digits = !number.empty() && number.size() <= 4 &&
                        number.find_first_not_of("0123456789") == std::string::npos;
    if (digits) index = std::stoul(number);
    if (digits && index >= 1 && index <= count) return index - 1;
    support::POPMSG("Regola inesistente: " + number + ".;Il conto ha " + std::to_string(count) +
                        (count == 1 ? " regola." : " regole."),
                    support::MessageKind::Info);
    return std::nullopt;
}

std::optional<std::vector<CategoryRule>> changed(const std::string& basePath,
                                                 const RuleChange& change) {
    const auto rules = statements::accountRules(basePath);
    if (!rules) return std::nullopt;
    const auto index = ruleIndex(change.number, rules->size());
    if (!index) return std::nullopt;
    if (change.move == 0) return statements::deleteAccountRule(basePath, *index);
    return statements::moveAccountRule(basePath, *index, change.move);
}

std::optional<std::vector<CategoryRule>> rulesAfter(const RuleArguments& arguments,
                                                    const std::string& basePath) {
    if (arguments.change) return changed(basePath, *arguments.change);
    if (arguments.rule && !statements::addAccountRule(basePath, *arguments.rule))
        return std::nullopt;
    return statements::accountRules(basePath);
}

bool runRule(const RuleArguments& arguments) {
    if (arguments.rule && !knownCategory(arguments.rule->category)) return false;
    const auto account = openAccountFile(arguments.file, arguments.password);
    if (!account) return false;
    const auto rules = rulesAfter(arguments, account->basePath());
    if (!rules) return false;
    std::size_t number = 0;
    for (const CategoryRule& rule : *rules)
        std::cout << ++number << ". " << statements::ruleText(rule) << '\n';
    return true;
}

}  // namespace

int ruleCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments);
    if (!parsed) return -1;
    ConsolePort port;
    bool done = false;
    return support::guarded([&] { done = runRule(*parsed); }) && done ? 0 : 1;
}

}  // namespace zup::cli
