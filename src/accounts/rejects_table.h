#pragma once

// The side table of a repaired account, base_SCARTI.DBF: the records of its movement table that
// could not be read, with the account table's own fields and the number each had there
// (NUMERO), so that a user can look at them with any program that reads tables.

#include <optional>
#include <string>
#include <string_view>

#include "accounts/table_salvage.h"

namespace zup::accounts {

inline constexpr std::string_view kRejectsSuffix = "_SCARTI";

// The side table's bytes: the records of `existing` (the side table an earlier repair left,
// empty when there is none) followed by the rejected records of `salvaged` it does not hold
// yet, so that a repair run again after an interruption adds nothing twice. Nullopt when
// `existing` is not a side table of this account's fields. A rejected record keeps its bytes;
// only a deletion flag that is neither blank nor "*" becomes blank, so that it can be read.
std::optional<std::string> rejectsTableBytes(const SalvagedTable& salvaged,
                                             std::string_view existing,
                                             const std::string& existingName);

}  // namespace zup::accounts
