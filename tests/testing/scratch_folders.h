#pragma once

#include <filesystem>
#include <string>

namespace zup::testing {

// A scratch program folder (made the current folder) and a scratch TEMP, as a run of the
// program sees them; everything goes back as it was when the object dies.
class ScratchFolders {
  public:
    explicit ScratchFolders(const std::string& name);
    ~ScratchFolders();
    ScratchFolders(const ScratchFolders&) = delete;
    ScratchFolders& operator=(const ScratchFolders&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path program() const { return root_ / "program"; }
    std::filesystem::path temp() const { return root_ / "temp"; }

  private:
    std::filesystem::path root_, saved_;
};

}  // namespace zup::testing
