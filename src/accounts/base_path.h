#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zup::accounts {

// The identity of an account: the full path of its files without the extension. Derived from
// the path the user chose: made absolute, ".DBF" added when the name part has no dot, refused
// (nullopt) unless it ends in "DBF" exactly (upper case).
std::optional<std::string> accountBasePath(std::string_view chosenPath);

// The account's files. Their name parts are upper case, as every file name the program uses.
std::string tableFile(std::string_view basePath);     // base.DBF
std::string settingsFile(std::string_view basePath);  // base.CFG
std::string indexFile(std::string_view basePath);     // base.NTX

inline constexpr std::string_view kOnlyDbfMessage = "Sono ammessi solo file con estensione DBF.";

}  // namespace zup::accounts
