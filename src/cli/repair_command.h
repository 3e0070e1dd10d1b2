#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "ripara FILE [--password P]": repairs an account the open refuses as damaged and says what it
// did; 0 when repaired or when nothing needed repairing, 1 when refused or failed.
int repairCommand(const std::vector<std::string>& arguments);

}  // namespace zup::cli
