#include "support/crypt.h"

namespace zup::support {

std::string CRYPT(std::string_view bytes) {
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::string(bytes);
    std::string out(bytes);
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ 0x80);
    return out;
}

}  // namespace zup::support
