#include "testing/scratch_folders.h"

#include <unistd.h>

#include <cstdlib>

namespace zup::testing {

namespace fs = std::filesystem;

ScratchFolders::ScratchFolders(const std::string& name)
    : root_(fs::temp_directory_path() / ("zup-" + name + "-" + std::to_string(::getpid()))),
      saved_(fs::current_path()) {
    fs::remove_all(root_);
    fs::create_directories(program());
    fs::create_directories(temp());
    fs::current_path(program());
    ::setenv("TEMP", temp().c_str(), 1);
}

ScratchFolders::~ScratchFolders() {
    fs::current_path(saved_);
    ::unsetenv("TEMP");
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

}  // namespace zup::testing
