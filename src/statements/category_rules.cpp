/*
 * Stores category rules in one settings section, with keys REGOLA plus a number and values
 * "<sign><match>;<category>;<text>" in Windows-1252. rulesFrom reads them in number order,
 * skipping keys or values it cannot parse. addRule appends under the next number, and setRules
 * replaces them all, renumbered from 1. RuleMatcher upper-cases each rule's text once, and the
 * first rule whose sign and text match a description gives its category.
 */
#include "statements/category_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <unordered_set>
#include <utility>

#include "support/text.h"
#include "support/text_codec.h"

namespace zup::statements {

namespace {

constexpr std::string_view kKeyPrefix = "REGOLA";

char signLetter(CategoryRule::Sign sign) {
    switch (sign) {
        case CategoryRule::Sign::In:
            return '+';
        case CategoryRule::Sign::Out:
            return '-';
        case CategoryRule::Sign::Any:
        default:
            return '*';
    }
}

// The first ';' must be at index 2, so exactly the sign letter and the match letter precede it.
// "+C;Spesa;COOP" reads as In, Contains, category "Spesa", text "COOP". Everything after the
// second ';' is text, so the text may contain ';'.
std::optional<CategoryRule> ruleFrom(const std::string& value) {
    const auto first = value.find(';');
    if (first != 2) return std::nullopt;
    const auto second = value.find(';', first + 1);
    if (second == std::string::npos) return std::nullopt;
    CategoryRule rule;
    switch (value[0]) {
        case '+':
            rule.sign = CategoryRule::Sign::In;
            break;
        case '-':
            rule.sign = CategoryRule::Sign::Out;
            break;
        case '*':
            rule.sign = CategoryRule::Sign::Any;
            break;
        default:
            return std::nullopt;
    }
    switch (value[1]) {
        case 'C':
            rule.match = CategoryRule::Match::Contains;
            break;
        case 'U':
            rule.match = CategoryRule::Match::Equals;
            break;
        default:
            return std::nullopt;
    }
    rule.category = support::cp1252ToUtf8(value.substr(first + 1, second - first - 1));
    rule.text = support::cp1252ToUtf8(value.substr(second + 1));
    // A rule with an empty category or an empty text is dropped.
    if (rule.category.empty() || rule.text.empty()) return std::nullopt;
    return rule;
}

std::string ruleKey(int number) {
    char key[24];
    // Numbers are zero-padded to at least three digits: 7 gives "REGOLA007" and 1000 gives
    // "REGOLA1000".
    std::snprintf(key, sizeof key, "REGOLA%03d", number);
    return key;
}

std::string ruleValue(const CategoryRule& rule) {
    return std::string{signLetter(rule.sign)} +
           (rule.match == CategoryRule::Match::Equals ? "U" : "C") + ";" +
           support::utf8ToCp1252(rule.category) + ";" + support::utf8ToCp1252(rule.text);
}

}  // namespace

std::vector<CategoryRule> rulesFrom(const support::IniDocument& settings) {
    std::vector<std::pair<unsigned long, CategoryRule>> numbered;
    for (const auto& [key, value] : settings.entries(kRuleSection)) {
        if (!support::startsWithIgnoringCase(key, kKeyPrefix)) continue;
        unsigned long number = 0;
        const std::string_view digits = std::string_view(key).substr(kKeyPrefix.size());
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // A key with no digits or with anything after them, such as "REGOLA" or "REGOLA1b", is
        // skipped.
        if (error != std::errc() || end != digits.data() + digits.size()) continue;
        if (const auto rule = ruleFrom(value)) numbered.emplace_back(number, *rule);
    }
    // Keys carry the order with their numbers, whatever the order of the lines: by number, so
    // that rule 1000 comes after rule 999 as it does not as text.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CategoryRule> rules;
    for (auto& [key, rule] : numbered)
        rules.push_back(std::move(rule));
    return rules;
}

void addRule(support::IniDocument& settings, const CategoryRule& rule) {
    int last = 0;
    // atoi reads a non-numeric suffix as 0. An empty section therefore yields REGOLA001.
    for (const auto& [key, value] : settings.entries(kRuleSection))
        if (support::startsWithIgnoringCase(key, kKeyPrefix))
            last = std::max(last, std::atoi(key.c_str() + kKeyPrefix.size()));
    settings.set(kRuleSection, ruleKey(last + 1), ruleValue(rule));
}

void setRules(support::IniDocument& settings, const std::vector<CategoryRule>& rules) {
    std::unordered_set<std::string> old;
    for (const auto& [key, value] : settings.entries(kRuleSection))
        if (support::startsWithIgnoringCase(key, kKeyPrefix)) old.insert(support::upperAscii(key));
    settings.removeKeys(kRuleSection, old);
    std::vector<std::pair<std::string, std::string>> entries;
    // The old keys are removed first and the rules rewritten from 1, so gaps between numbers
    // disappear.
    for (std::size_t i = 0; i < rules.size(); ++i)
        entries.emplace_back(ruleKey(static_cast<int>(i) + 1), ruleValue(rules[i]));
    settings.addNew(kRuleSection, entries);
}

std::optional<std::string> ruleProblem(const CategoryRule& rule) {
    const auto control = [](std::string_view text) {
        return std::any_of(text.begin(), text.end(), [](char c) {
            // Bytes below 0x20 and 0x7F are refused in both the text and the category.
            return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
        });
    };
    if (control(rule.text) || control(rule.category))
        return "Il testo e la causale di una regola non possono contenere caratteri di controllo "
               "(a capo, tabulazioni...).";
    // ruleFrom splits at the second ';', so a ';' in the category would shift part of it into the
    // text.
    if (rule.category.find(';') != std::string::npos)
        return "Una regola non può dare una causale il cui nome contiene \";\".";
    return std::nullopt;
}

std::string ruleText(const CategoryRule& rule) {
    const char* sign = rule.sign == CategoryRule::Sign::In    ? "entrate"
                       : rule.sign == CategoryRule::Sign::Out ? "uscite"
                                                              : "entrate e uscite";
    const char* match = rule.match == CategoryRule::Match::Equals ? "uguale a" : "contiene";
    return std::string(sign) + ", descrizione " + match + " \"" + rule.text +
           "\": " + rule.category;
}

RuleMatcher::RuleMatcher(std::vector<CategoryRule> rules) : rules_(std::move(rules)) {
    // Texts are upper-cased once here, so categoryOf compares upper case with upper case.
    for (CategoryRule& rule : rules_)
        rule.text = support::upperText(rule.text);
}

std::optional<std::string> RuleMatcher::categoryOf(std::string_view description,
                                                   support::Amount amount) const {
    const std::string upper = support::upperText(description);
    for (const CategoryRule& rule : rules_) {
        // Zero counts as money in: In and Any rules accept it, while Out rules skip it.
        if (rule.sign == CategoryRule::Sign::In && amount.isNegative()) continue;
        if (rule.sign == CategoryRule::Sign::Out && !amount.isNegative()) continue;
        // Equals compares the whole upper-cased description, while Contains looks for the text
        // anywhere within it.
        const bool applies = rule.match == CategoryRule::Match::Equals
                                 ? upper == rule.text
                                 : upper.find(rule.text) != std::string::npos;
        if (applies) return rule.category;
    }
    return std::nullopt;
}

}  // namespace zup::statements
