#pragma once

#include "reports/search.h"

namespace zup::reports {

// The printed result of a search, in the preview: landscape, the page header of the report on
// every page and the page number at the foot. The shared printer set-up is in portrait after,
// whatever it was before.
void printSearchResult(const SearchResult& result);

}  // namespace zup::reports
