#include "cli/rule_command.h"

#include <iostream>
#include <optional>

#include "accounts/base_path.h"
#include "cli/account_commands_cli.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "cli/known_category.h"
#include "statements/category_rules.h"
#include "statements/statement_import.h"
#include "support/ini_file.h"
#include "support/storage/error_rule.h"

namespace zup::cli {

namespace {

using statements::CategoryRule;

struct RuleArguments {
    std::string file{};
    std::optional<std::string> password{};
    std::optional<CategoryRule> rule{};
};

std::optional<RuleArguments> parse(const std::vector<std::string>& arguments) {
    RuleArguments parsed;
    std::optional<std::string> contains, equals, category;
    bool in = false, out = false;
    if (!readArguments(arguments,
                       {{"--contiene", &contains},
                        {"--uguale", &equals},
                        {"--causale", &category},
                        {"--password", &parsed.password}},
                       {{"--entrate", &in}, {"--uscite", &out}}, {&parsed.file}))
        return std::nullopt;
    const std::optional<std::string>& text = contains ? contains : equals;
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

std::string ruleLine(std::size_t number, const CategoryRule& rule) {
    const char* sign = rule.sign == CategoryRule::Sign::In    ? "entrate"
                       : rule.sign == CategoryRule::Sign::Out ? "uscite"
                                                              : "entrate e uscite";
    const char* match = rule.match == CategoryRule::Match::Equals ? "uguale a" : "contiene";
    return std::to_string(number) + ". " + sign + ", descrizione " + match + " \"" + rule.text +
           "\": " + rule.category + "\n";
}

bool runRule(const RuleArguments& arguments) {
    if (arguments.rule && !knownCategory(arguments.rule->category)) return false;
    const auto account = openAccountFile(arguments.file, arguments.password);
    if (!account) return false;
    if (arguments.rule && !statements::addAccountRule(account->basePath(), *arguments.rule))
        return false;
    const auto settings = support::readIniFile(accounts::settingsFile(account->basePath()));
    if (!settings) return false;
    std::size_t number = 0;
    for (const CategoryRule& rule : statements::rulesFrom(*settings))
        std::cout << ruleLine(++number, rule);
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
