#pragma once

#include <stdexcept>
#include <string>

namespace zup::statements {

// A statement that cannot be read as a whole; the text is the message the user sees.
class StatementError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace zup::statements
