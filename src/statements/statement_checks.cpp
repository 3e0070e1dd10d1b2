/*
 * Checks a parsed statement against the account before import: its currency against the one kept
 * from earlier imports, and the IBAN it names against the account's. Both checks return the
 * message for the user, or nothing when the statement may go in.
 */
#include "statements/statement_checks.h"

#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "statements/import_memory.h"
#include "support/text.h"

namespace zup::statements {

namespace {

constexpr const char* kEuro = "EUR";

bool isLetter(char c) {
    // Only upper-case ASCII letters count; plainId upper-cases first, so looksLikeIban sees no
    // lower case.
    return c >= 'A' && c <= 'Z';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Upper case, without blanks: "it60 x054..." and "IT60X054..." are one IBAN.
std::string plainId(std::string_view text) {
    std::string id;
    for (const char c : text)
        if (c != ' ' && c != '\t') id += c;
    return support::upperAscii(id);
}

// Country, check digits and an account number: what an IBAN of any country looks like.
bool looksLikeIban(std::string_view id) {
    return id.size() >= 15 && isLetter(id[0]) && isLetter(id[1]) && isDigit(id[2]) &&
           isDigit(id[3]);
}

bool sameAccount(std::string_view statementId, std::string_view iban) {
    if (statementId == iban) return true;
    // A full IBAN that differs is another account; only a shorter number is compared as a tail.
    if (looksLikeIban(statementId)) return false;
    // An OFX ACCTID is often the bare account number, which the IBAN ends with.
    while (!statementId.empty() && statementId.front() == '0')
        statementId.remove_prefix(1);
    // For example, "000123456" becomes "123456" and matches an IBAN ending in those digits; all
    // zeros leave nothing, which never matches.
    return !statementId.empty() && iban.ends_with(statementId);
}

}  // namespace

std::string statementCurrency(const Statement& statement) {
    const std::string code = support::upperAscii(support::trimmed(statement.currency));
    // " eur " gives "EUR", and a blank currency also gives "EUR".
    return code.empty() ? kEuro : code;
}

std::optional<std::string> importedCurrency(const support::IniDocument& settings) {
    const auto currency = settings.get(kImportSection, kCurrencyKey);
    // An empty stored value counts as no import yet, so any currency is then accepted.
    if (!currency || currency->empty()) return std::nullopt;
    return support::upperAscii(*currency);
}

void keepImportedCurrency(support::IniDocument& settings, const std::string& currency) {
    settings.set(kImportSection, kCurrencyKey, currency);
}

std::optional<std::string> currencyRefusal(const Statement& statement,
                                           const support::IniDocument& settings) {
    const auto imported = importedCurrency(settings);
    const std::string currency = statementCurrency(statement);
    if (!imported || *imported == currency) return std::nullopt;
    return "L'estratto conto è in " + currency + ", ma il conto ha importato estratti in " +
           *imported + ".";
}

std::optional<std::string> otherAccountText(const Statement& statement,
                                            std::string_view accountIban) {
    const std::string named = plainId(statement.iban), own = plainId(accountIban);
    // Both sides are normalized first, so spacing or case never makes a difference.
    if (named.empty() || own.empty() || sameAccount(named, own)) return std::nullopt;
    return "L'estratto conto è del conto " + named + ", non di questo conto (" + own + ").";
}

std::string accountIban(const std::string& basePath) {
    return accounts::AccountValues(accounts::readAccountSettings(basePath)).iban();
}

}  // namespace zup::statements
