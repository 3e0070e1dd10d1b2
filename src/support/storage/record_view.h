#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/amount.h"
#include "support/date.h"
#include "support/storage/dbf_layout.h"

namespace zup::support {

// One record's fields, read in place. Text comes back as the file's bytes (Windows-1252, trailing
// blanks kept). A value that cannot be decoded throws the corruption error naming the table.
class RecordView {
  public:
    RecordView(const std::vector<storage::Field>& fields, std::string_view record,
               std::uint32_t recno, const std::string& file)
        : fields_(&fields), record_(record), recno_(recno), file_(&file) {}

    std::uint32_t recno() const { return recno_; }
    bool deleted() const { return !record_.empty() && record_[0] == '*'; }
    // The record as stored, flag byte first.
    std::string_view bytes() const { return record_; }

    // The field's position, -1 when the table has no such field (case-insensitive name).
    int fieldIndex(std::string_view name) const;
    std::string_view text(int field) const {
        const storage::Field& f = (*fields_)[static_cast<std::size_t>(field)];
        return {record_.data() + f.offset, static_cast<std::size_t>(f.width)};
    }
    Date date(int field) const;
    Amount amount(int field) const;
    double number(int field) const;
    bool logical(int field) const;

    // By name; a name the table lacks throws a DbError (argument).
    std::string_view text(std::string_view name) const { return text(require(name)); }
    Date date(std::string_view name) const { return date(require(name)); }
    Amount amount(std::string_view name) const { return amount(require(name)); }
    double number(std::string_view name) const { return number(require(name)); }
    bool logical(std::string_view name) const { return logical(require(name)); }
    int require(std::string_view name) const;

  private:
    const std::vector<storage::Field>* fields_;
    std::string_view record_;
    std::uint32_t recno_;
    const std::string* file_;
};

using RecordPredicate = std::function<bool(const RecordView&)>;

}  // namespace zup::support
