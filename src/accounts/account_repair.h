#pragma once

// The way out of an account the open refuses as damaged: its files are copied aside, the
// records that cannot be read go to its side table (rejects_table.h), and the movement table
// keeps every movement that reads, in its order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zup::accounts {

struct RepairReport {
    bool repaired = false;  // false: the account needed no repair and nothing was written
    std::uint32_t kept = 0;
    std::vector<std::uint32_t> moved{};  // the numbers the moved records had in the table
    std::string copyTable{}, copySettings{};
    std::string rejectsTable{};
};

// Repairs the account of `basePath` (complete, with the program's signature: the caller's
// checks). Every file is written whole beside its name, made durable and renamed over it: the
// copy first (base_COPIA, or base_COPIA2... when taken), then the side table and the table, so
// that a run stopped at any point leaves the old account or the repaired one, and the copy
// whenever the table changed. The repaired account is then opened and closed, as the open
// rebuilds its index. Nullopt when the repair is refused (told to the user) or the open of the
// repaired account fails; a file error throws, leaving the account as it was.
std::optional<RepairReport> repairAccount(const std::string& basePath);

}  // namespace zup::accounts
