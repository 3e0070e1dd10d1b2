#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zup::reports {

// Numbers the distinct names met in a pass, 0, 1, 2... in the order they are first met. A year
// of movements may carry a hundred thousand distinct notes: the names sit one after the other
// in one block, and a flat table of their hashes finds a name met before in about one probe,
// without building a string for every movement.
class GroupIndex {
  public:
    // The number of `name`, a new one when it was not met before.
    std::size_t number(std::string_view name);
    std::size_t size() const { return names_.size(); }
    std::string_view name(std::size_t number) const;

  private:
    struct Name {
        std::uint32_t offset;
        std::uint32_t length;
    };
    void grow();
    void place(std::uint64_t hash, std::size_t number);

    std::string arena_;
    std::vector<Name> names_;
    std::vector<std::uint64_t> hashes_;  // of each name, for growing the table
    std::vector<std::uint64_t> slots_;   // hash tag << 32 | number + 1; 0 when free
};

}  // namespace zup::reports
