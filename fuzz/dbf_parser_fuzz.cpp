#include <cstddef>
#include <cstdint>

#include "dbf_parse_input.h"

// Any input either parses or gives the corruption error; a crash, a hang or any other exception
// is a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        zup::fuzzing::parseTableBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const zup::support::DbError& error) {
        if (error.info().genCode != zup::support::kGenCorruption) __builtin_trap();
    }
    return 0;
}
