#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../../fuzz/statement_read_input.h"

namespace {

namespace fs = std::filesystem;
using zup::statements::FileFormat;

// The files the statement readers' fuzzer keeps in `folder` (its seeds, or whatever once
// crashed a reader); none when nothing is kept there yet.
std::vector<fs::path> keptFiles(const char* folder) {
    const fs::path kept = fs::path(ZUP_FUZZ_DIR) / folder;
    std::vector<fs::path> files;
    if (!fs::exists(kept)) return files;
    for (const auto& entry : fs::directory_iterator(kept))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every kept input still reads as a statement, or is refused with a StatementError and nothing
// else, as the fuzzer reads it.
TEST(StatementFuzzRegressions, KeptInputsReadOrAreRefused) {
    int files = 0;
    for (const char* folder : {"statements_corpus", "statements_regressions"}) {
        for (const fs::path& path : keptFiles(folder)) {
            try {
                zup::fuzzing::readStatementBytes(bytesOf(path));
            } catch (const zup::statements::StatementError&) {
                // refused, with a message for the user
            } catch (const std::exception& e) {
                ADD_FAILURE() << path << ": " << e.what();
            }
            ++files;
        }
    }
    EXPECT_GE(files, 40);
}

// The fuzzer starts from files of every format an import reads, or it would have to find a
// format's magic and layout by chance.
TEST(StatementFuzzRegressions, SeedsHoldEveryFormat) {
    std::set<FileFormat> formats;
    for (const fs::path& path : keptFiles("statements_corpus"))
        formats.insert(zup::statements::detectFormat(bytesOf(path)));
    for (FileFormat format : {FileFormat::Csv, FileFormat::Xlsx, FileFormat::Xls, FileFormat::Html,
                              FileFormat::Ofx, FileFormat::Camt})
        EXPECT_TRUE(formats.contains(format)) << static_cast<int>(format);
}

}  // namespace
