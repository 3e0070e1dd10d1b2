#pragma once

#include <optional>

#include "support/date.h"

namespace zup::support {

// The one source of "today" for the whole program: the system's local date unless a test
// has fixed it.
Date today();
void setTodayForTesting(std::optional<Date> fixed);

}  // namespace zup::support
