#include "statements/rule_editing.h"

#include "statements/settings_document.h"
#include "support/storage/error_rule.h"

namespace zup::statements {

namespace {

// The account's rules after `change`, written when it changed them.
template <typename Change>
std::optional<std::vector<CategoryRule>> changedRules(const std::string& basePath, Change change) {
    std::optional<std::vector<CategoryRule>> rules;
    support::guarded([&] {
        support::IniDocument settings = settingsDocument(basePath);
        std::vector<CategoryRule> changed = rulesFrom(settings);
        if (change(changed)) {
            setRules(settings, changed);
            writeSettings(basePath, settings);
        }
        rules = std::move(changed);
    });
    return rules;
}

}  // namespace

std::optional<std::vector<CategoryRule>> editAccountRule(const std::string& basePath,
                                                         std::size_t index,
                                                         const CategoryRule& rule) {
    return changedRules(basePath, [&](std::vector<CategoryRule>& rules) {
        if (index >= rules.size()) return false;
        rules[index] = rule;
        return true;
    });
}

std::optional<std::vector<CategoryRule>> appendAccountRule(const std::string& basePath,
                                                           const CategoryRule& rule) {
    return changedRules(basePath, [&](std::vector<CategoryRule>& rules) {
        rules.push_back(rule);
        return true;
    });
}

}  // namespace zup::statements
