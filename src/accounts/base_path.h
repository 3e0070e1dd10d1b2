#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zup::accounts {

// The full path of an account's files without the extension, named as the files are on disk.
// Derived from the path the user chose: made absolute, ".DBF" added when the name part has no
// dot, refused (nullopt) unless it ends in "DBF" exactly (upper case) or in ".dbf" in another
// letter case naming an existing file (other programs write them so); then the name part of
// the existing table (or settings file) in its own letter case, or upper case for an account
// still to be made ("casa" gives ".../CASA").
std::optional<std::string> accountBasePath(std::string_view chosenPath);

// The account's files: the name part in upper case, as every file name the program makes, or
// an existing file whose name differs from that only in letter case.
std::string tableFile(std::string_view basePath);     // base.DBF
std::string settingsFile(std::string_view basePath);  // base.CFG
std::string indexFile(std::string_view basePath);     // base.NTX
// The memory of the rows it imported (see statements/import_journal.h).
std::string importJournalFile(std::string_view basePath);  // base.IMP

// Two base paths name the same account: their tables are one file (device and inode, whatever
// links or letter case lead to it), or, for tables not there, the same path.
bool sameAccount(std::string_view a, std::string_view b);

inline constexpr std::string_view kOnlyDbfMessage = "Sono ammessi solo file con estensione DBF.";

}  // namespace zup::accounts
