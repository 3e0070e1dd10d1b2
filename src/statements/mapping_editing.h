#pragma once

#include <optional>
#include <string>
#include <vector>

#include "statements/column_mapping.h"
#include "support/ini_file.h"

namespace zup::statements {

// Takes the mapping kept for the header `headerKey` out of section "Tracciati"; the other
// mappings and every other line stay as they were.
void forgetMapping(support::IniDocument& settings, const std::string& headerKey);

// Forgets the mapping the account keeps for the header `headerKey`: the next file with those
// captions is asked about again. The mappings as they are then; nothing, after the user has been
// told, when the settings file could not be read or written (it is then as it was).
std::optional<std::vector<ColumnMapping>> forgetAccountMapping(const std::string& basePath,
                                                               const std::string& headerKey);

}  // namespace zup::statements
