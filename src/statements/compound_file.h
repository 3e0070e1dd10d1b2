#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zup::statements {

// A compound file whose header, sector chains or directory do not hold together.
class DamagedCompoundFile : public std::runtime_error {
  public:
    DamagedCompoundFile() : std::runtime_error("compound file damaged") {}
};

// Whether the bytes begin as an OLE2 compound file (the container of old Office documents).
bool isCompoundFile(std::string_view bytes);

// The bytes of a stream of the compound file `file`: the first of `names` (ASCII letters
// compared regardless of case) found among the streams at the top of the file, else anywhere in
// its directory; nullopt when it holds none of them. Every sector number, chain and size is
// checked against the file before use, so a stream is never larger than the file; throws
// DamagedCompoundFile when they do not hold together, and StreamTooLarge, before copying
// anything, when the stream found is larger than `largest` bytes.
struct StreamTooLarge {};
std::optional<std::string> compoundFileStream(std::string_view file,
                                              const std::vector<std::string_view>& names,
                                              std::uint64_t largest);

}  // namespace zup::statements
