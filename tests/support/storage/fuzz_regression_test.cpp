#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../../fuzz/dbf_parse_input.h"

namespace {

namespace fs = std::filesystem;

// Every input the fuzzer ever kept (its seeds and whatever once crashed the parser) still
// parses, or fails with the corruption error and nothing else.
TEST(FuzzRegressions, KeptInputsParseOrAreCorrupt) {
    int files = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path kept = fs::path(ZUP_FUZZ_DIR) / folder;
        if (!fs::exists(kept)) continue;  // no input has crashed the parser yet
        for (const auto& entry : fs::directory_iterator(kept)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
            try {
                zup::fuzzing::parseTableBytes(bytes);
            } catch (const zup::support::DbError& e) {
                EXPECT_EQ(e.info().genCode, zup::support::kGenCorruption) << entry.path();
            }
            ++files;
        }
    }
    EXPECT_GE(files, 2);
}

}  // namespace
