#pragma once

#include <string>
#include <vector>

namespace zup::accounts {

// The list of the last accounts opened, most recent first, kept in section "Mru" of the user
// file (keys Mru1 ... Mru10). Each entry is an account base path.
class RecentAccounts {
  public:
    static constexpr int kCapacity = 10;

    explicit RecentAccounts(std::string userFile, int capacity = kCapacity);

    // The non-empty entries of the user file, in order.
    std::vector<std::string> load() const;
    // Puts an entry first (an entry already listed for the same account, however it was
    // written, moves up rather than appearing twice), keeps at most the capacity and writes the
    // list back. Returns the new list; the file is left as it was when it cannot be written.
    std::vector<std::string> save(const std::string& entry) const;

    const std::string& userFile() const { return userFile_; }

  private:
    std::string userFile_;
    int capacity_;
};

}  // namespace zup::accounts
