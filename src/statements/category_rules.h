#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/amount.h"
#include "support/ini_file.h"

namespace zup::statements {

// One rule of an account: rows whose description holds (or is) a text, optionally only money in
// or only money out, get a category. Texts are UTF-8 and compare without regard to case.
struct CategoryRule {
    enum class Match { Contains, Equals };
    enum class Sign { Any, In, Out };
    Match match = Match::Contains;
    Sign sign = Sign::Any;
    std::string text{};
    std::string category{};

    bool operator==(const CategoryRule&) const = default;
};

// The account's rules in order, from section "Regole" of its settings file (keys "REGOLA001"
// on, in the order of their numbers, each "<sign><match>;<category>;<text>" in the file's
// single-byte code page: sign "+", "-" or "*", match "C" for contains or "U" for equals). Lines
// that cannot be read are left out.
std::vector<CategoryRule> rulesFrom(const support::IniDocument& settings);
// Adds a rule after the others.
void addRule(support::IniDocument& settings, const CategoryRule& rule);
// Puts these rules in place of the account's, in this order.
void setRules(support::IniDocument& settings, const std::vector<CategoryRule>& rules);

// Why a rule cannot be kept in the settings file, in the user's words: a control character
// would start lines of its own there (a section, a key), a ";" in the category would move the
// rule's fields. Nothing when it can.
std::optional<std::string> ruleProblem(const CategoryRule& rule);

// A rule in the user's words: "uscite, descrizione contiene "affitto": Bonifico in uscita".
std::string ruleText(const CategoryRule& rule);

// Rules made ready to be tried on many rows: each rule's text is put in capitals once, and a
// description once per row rather than once per rule (200 rules on 10,000 rows upper-cased four
// million texts).
class RuleMatcher {
  public:
    explicit RuleMatcher(std::vector<CategoryRule> rules);
    // The category of the first rule that applies, if any.
    std::optional<std::string> categoryOf(std::string_view description,
                                          support::Amount amount) const;

  private:
    std::vector<CategoryRule> rules_;
};

inline constexpr const char* kRuleSection = "Regole";

}  // namespace zup::statements
