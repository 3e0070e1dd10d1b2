#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "statements/statement_row.h"
#include "support/ini_file.h"

namespace zup::statements {

// The currency of a statement: the ISO code the file names, "EUR" when it names none (an
// Italian export in euro).
std::string statementCurrency(const Statement& statement);

// The currency of the statements the account imported, kept in its import section; nothing
// before its first import.
std::optional<std::string> importedCurrency(const support::IniDocument& settings);
void keepImportedCurrency(support::IniDocument& settings, const std::string& currency);

// Why the account cannot take the statement: it imported statements in another currency, and
// figures in two currencies cannot share one balance. Nothing when it can.
std::optional<std::string> currencyRefusal(const Statement& statement,
                                           const support::IniDocument& settings);

// What tells the user that the statement is another account's: the file names an IBAN (or the
// bank's number of the account) that is not `accountIban`. Nothing when either is not known or
// they are the same account.
std::optional<std::string> otherAccountText(const Statement& statement,
                                            std::string_view accountIban);

// The IBAN of the account's general data; empty when it has none. Abandons the command, after
// the user has been told, when its settings file cannot be read.
std::string accountIban(const std::string& basePath);

}  // namespace zup::statements
