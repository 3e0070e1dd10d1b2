#pragma once

#include <string>

#include "support/forms/form_template.h"

namespace zup::support {

// The rows of a browse list, asked for one cell at a time so that a list over a million
// movements only ever reads the rows on screen. Rows and columns count from 0.
class BrowseSource {
  public:
    virtual ~BrowseSource() = default;
    virtual int rowCount() const = 0;
    virtual std::string cellText(int row, int column) const = 0;
    // The bitmap resource a bitmap column shows in this row; empty for none.
    virtual std::string cellBitmap(int /*row*/, int /*column*/) const { return {}; }
};

}  // namespace zup::support
