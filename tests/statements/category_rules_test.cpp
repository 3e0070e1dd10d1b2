/*
 * Checks that category rules added to the settings document one at a time, or rewritten all at
 * once, come back from rulesFrom in the order they were given. It also checks that ruleProblem
 * refuses a rule whose text or category holds characters a stored rule line cannot carry.
 */
#include "statements/category_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace zup::statements {
namespace {

CategoryRule rule(std::string text, std::string category) {
    CategoryRule made;
    made.text = std::move(text);
    made.category = std::move(category);
    return made;
}

// With 1001 rules, index 99 must hold T100 and index 999 must hold T1000. The order is therefore
// the order of insertion, not the order of the rule texts compared as strings.
TEST(CategoryRules, OrderKeptPastRule999) {
    support::IniDocument settings;
    for (int number = 1; number <= 1001; ++number) {
        std::string text = "T";
        text += std::to_string(number);
        addRule(settings, rule(text, "Altre uscite"));
    }
    const std::vector<CategoryRule> rules = rulesFrom(settings);
    ASSERT_EQ(rules.size(), 1001u);
    EXPECT_EQ(rules[99].text, "T100");
    EXPECT_EQ(rules[999].text, "T1000");
    EXPECT_EQ(rules[1000].text, "T1001");
    // Rewritten whole, they keep their order too.
    setRules(settings, rules);
    EXPECT_EQ(rulesFrom(settings), rules);
}

TEST(CategoryRules, ATextThatWouldWriteLinesOfItsOwnIsRefused) {
    const struct {
        CategoryRule rule;
        bool refused;
    } cases[] = {
        {rule("AFFITTO", "Bonifico in uscita"), false},
        {rule("A;B", "Bonifico in uscita"), false},  // the text is the last field
        {rule("X\r\n[Vars]\r\nCFG_0006=N999999", "Pagamento POS"), true},
        {rule("X\tY", "Pagamento POS"), true},
        {rule("X", "Pagamento\nPOS"), true},
        {rule("X", "Spese; varie"), true},
    };
    // A semicolon is allowed in the text but not in the category. A line break or tab in either
    // one is refused.
    for (const auto& c : cases)
        EXPECT_EQ(ruleProblem(c.rule).has_value(), c.refused) << c.rule.text << c.rule.category;
}

}  // namespace
}  // namespace zup::statements
