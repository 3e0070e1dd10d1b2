#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/storage/dbf_layout.h"
#include "support/storage/work_area.h"

namespace zup::accounts {

// The movement table's fields, in file order.
const std::vector<support::storage::FieldSpec>& movementFields();

// Creates base.DBF, base.NTX and base.CFG of a new account, leaving its table open exclusively
// in a new work area, which is returned (and is the current one). On any failure nothing of the
// account is left on disk (also when it was replacing an existing one) and the result is null;
// the messages, if any, have been shown.
support::WorkArea* createAccountFiles(std::string_view basePath);

// Opens the account's table exclusively in a new work area (returned, and the current one),
// removes its deleted movements, builds the date index into base.NTX and goes to the latest
// movement. Null, with the area closed again, when any of it fails. `listed`: the caller lists
// every movement right away, so the index is sorted at once.
// An account on read-only media is opened shared and read-only instead, its index in memory,
// and the user is told so once; whatever would then write to it is refused by the table.
support::WorkArea* openAccountTable(std::string_view basePath, bool listed = false);

// The account's table or its folder cannot be written (read-only media, a folder the user may
// not write to): the open could neither pack the table nor write the index.
bool onReadOnlyMedia(std::string_view basePath);

// Closes the account's work area and erases base.NTX.
void closeAccountTable(std::string_view alias, std::string_view basePath);

// The account was written by this program: its settings carry the program's signature.
bool hasProgramSignature(std::string_view basePath);

inline constexpr std::string_view kNotOurFileMessage = "Il file specificato non è di;Brivatta.";
inline constexpr std::string_view kReadOnlyMessage = "Conto in sola lettura";

}  // namespace zup::accounts
