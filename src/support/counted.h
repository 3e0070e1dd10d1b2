#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zup::support {

// A count with its noun in agreement: "1 movimento", "0 movimenti", "3 movimenti".
inline std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    std::string text = std::to_string(count);
    text += ' ';
    text += count == 1 ? one : many;
    return text;
}

}  // namespace zup::support
