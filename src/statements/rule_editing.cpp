/*
 * Reads and changes the account's list of category rules kept in its settings file. Every change
 * loads the settings document, alters it and writes it back inside support::guarded; callers get
 * false or an empty result when that does not complete. Changes by index go through changedRules,
 * which writes only when the change reports it altered something and returns the rules as they now
 * stand. Adding, editing and appending first check the rule with ruleProblem and show its message
 * to the user when there is one.
 */
#include "statements/rule_editing.h"

#include "statements/settings_document.h"
#include "support/message_service.h"
#include "support/storage/error_rule.h"

namespace zup::statements {

namespace {

// The account's rules after `change`, written when it changed them.
template <typename Change>
std::optional<std::vector<CategoryRule>> changedRules(const std::string& basePath, Change change) {
    // `rules` is set only as the lambda's last step, so a failure anywhere before it leaves the
    // result empty.
    std::optional<std::vector<CategoryRule>> rules;
    support::guarded([&] {
        support::IniDocument settings = settingsDocument(basePath);
        std::vector<CategoryRule> changed = rulesFrom(settings);
        // When the change does nothing, for example with an index out of range, the file is left
        // untouched but the current rules are still returned.
        if (change(changed)) {
            setRules(settings, changed);
            writeSettings(basePath, settings);
        }
        rules = std::move(changed);
    });
    return rules;
}

// Whether the rule can be kept; the user is told why when it cannot.
bool keepable(const CategoryRule& rule) {
    const auto problem = ruleProblem(rule);
    if (problem) support::POPMSG(*problem, support::MessageKind::Info);
    return !problem;
}

}  // namespace

std::optional<std::vector<CategoryRule>> accountRules(const std::string& basePath) {
    std::optional<std::vector<CategoryRule>> rules;
    // Reading alone: nothing is written, and a failure gives an empty result.
    support::guarded([&] { rules = rulesFrom(settingsDocument(basePath)); });
    return rules;
}

bool addAccountRule(const std::string& basePath, const CategoryRule& rule) {
    // A rule that ruleProblem rejects stops here, before the file is read.
    if (!keepable(rule)) return false;
    return support::guarded([&] {
        support::IniDocument settings = settingsDocument(basePath);
        // The rule goes in through addRule straight on the document, not through changedRules, so
        // only success or failure comes back.
        addRule(settings, rule);
        writeSettings(basePath, settings);
    });
}

std::optional<std::vector<CategoryRule>> deleteAccountRule(const std::string& basePath,
                                                           std::size_t index) {
    return changedRules(basePath, [index](std::vector<CategoryRule>& rules) {
        if (index >= rules.size()) return false;
        rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    });
}

std::optional<std::vector<CategoryRule>> moveAccountRule(const std::string& basePath,
                                                         std::size_t index, int by) {
    return changedRules(basePath, [index, by](std::vector<CategoryRule>& rules) {
        // The index is computed in signed arithmetic and then made unsigned: moving index 0 by -1
        // wraps to the largest size_t, and moving the last rule by 1 gives the size. Both fail the
        // bounds check, so nothing is written.
        const auto to = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(index) + by);
        if (index >= rules.size() || to >= rules.size()) return false;
        std::swap(rules[index], rules[to]);
        return true;
    });
}

std::optional<std::vector<CategoryRule>> editAccountRule(const std::string& basePath,
                                                         std::size_t index,
                                                         const CategoryRule& rule) {
    // An invalid rule gives the same empty result as a failure to read or write.
    if (!keepable(rule)) return std::nullopt;
    return changedRules(basePath, [&](std::vector<CategoryRule>& rules) {
        if (index >= rules.size()) return false;
        rules[index] = rule;
        return true;
    });
}

std::optional<std::vector<CategoryRule>> appendAccountRule(const std::string& basePath,
                                                           const CategoryRule& rule) {
    if (!keepable(rule)) return std::nullopt;
    // Appending always counts as a change, so the file is rewritten on every call that gets this
    // far.
    return changedRules(basePath, [&](std::vector<CategoryRule>& rules) {
        rules.push_back(rule);
        return true;
    });
}

}  // namespace zup::statements
