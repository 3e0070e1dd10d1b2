#pragma once

// Whether a record's bytes are what its fields' readers decode: a deletion flag blank or "*",
// numeric and date fields holding values. The readers share validNumber and validDate, so that
// a table the check let through never fails a reader; the open of an account checks every
// record with it, so it is written for speed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/storage/dbf_layout.h"

namespace zup::support::storage {

// Blanks (or NULs) alone, the empty value; otherwise blanks, an optional sign, digits with at
// most one point, blanks.
bool validNumber(std::string_view raw);
// Blanks (or NULs) alone, the empty date; otherwise eight digits of a real day: year (from 1),
// month, day.
bool validDate(std::string_view raw);

// Checks records of one table. Text and logical fields take any byte.
class RecordCheck {
  public:
    RecordCheck(const std::vector<Field>& fields, std::string file);
    // `records` holds whole records back to back, the first being record `first`. Throws the
    // corruption error naming the file at the first record that fails.
    void operator()(std::string_view records, std::uint32_t first = 1) const;
    // Checks record `recno`, whole in `record`; true when it is live (not deleted).
    bool checkLive(std::string_view record, std::uint32_t recno) const;
    // Checks the whole records back to back in `records`, the first being record `first`, and
    // counts the live ones. A big table is shared among the processor's cores; the error is the
    // one of the first record that fails, as in one pass.
    std::uint32_t countLive(std::string_view records, std::uint32_t first = 1) const;

  private:
    void checkOne(const char* record, std::uint32_t recno) const;
    std::uint32_t liveIn(const char* records, std::uint32_t count, std::uint32_t first) const;

    struct ValueField {
        std::size_t offset = 0;
        std::size_t width = 0;
        bool date = false;
    };
    std::vector<ValueField> fields_;
    std::size_t recordLength_ = 0;
    std::string file_;
};

}  // namespace zup::support::storage
