#pragma once

#include <cstdint>

#include "support/storage/record_parts.h"

namespace zup::testing {

// A table cut into parts of a few hundred records while this lives, so that a pass over a
// small fixture runs in parts side by side as it would over a big table.
struct SmallParts {
    SmallParts() : kept(support::storage::recordsPerPart()) {
        support::storage::recordsPerPart() = 300;
    }
    ~SmallParts() { support::storage::recordsPerPart() = kept; }
    SmallParts(const SmallParts&) = delete;
    SmallParts& operator=(const SmallParts&) = delete;
    std::uint32_t kept;
};

}  // namespace zup::testing
