#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zup::bench {

constexpr std::size_t kRecordLength = 104;

// One movement of a generated account, in 2024, its value date on its own day.
struct Movement {
    int month = 1;
    int day = 1;
    long cents = 0;
    std::string category;
    std::string note;
};

// Makes the account at `base` with the program and writes `count` movements straight into its
// table. An account that already holds `count` movements is kept: a run that appended to it
// leaves more, and the next run makes it again.
void writeAccount(const std::string& base, std::int64_t count,
                  const std::function<Movement(std::int64_t)>& movement);

// The count in a table's header; -1 without one.
std::int64_t recordCount(const std::string& table);

// A table mapped for reading while this lives.
class MappedTable {
  public:
    explicit MappedTable(const std::string& table);
    ~MappedTable();
    MappedTable(const MappedTable&) = delete;
    MappedTable& operator=(const MappedTable&) = delete;
    // IMPORTO summed as cents, record after record: the least any pass over the movements can
    // cost once the table is mapped.
    std::int64_t sum() const;

  private:
    const unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
};

// The table mapped and IMPORTO summed as cents: the least a process that reads the movements
// can spend on them.
std::int64_t bareSum(const std::string& table);

}  // namespace zup::bench
