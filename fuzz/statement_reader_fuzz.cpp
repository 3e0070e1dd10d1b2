#include <cstddef>
#include <cstdint>
#include <string_view>

#include "statement_read_input.h"

// Any file either reads as a statement or is refused with a StatementError; a crash, a
// sanitizer report, a hang, a blow-up of memory or any other exception is a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        zup::fuzzing::readStatementBytes(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const zup::statements::StatementError&) {
        // the file was refused, with a message for the user
    }
    return 0;
}
