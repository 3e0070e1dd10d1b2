#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "support/date.h"
#include "support/numeric.h"

namespace zup::accounts {

using support::Date;
using support::Numeric;

// The typed settings of an account, as read from or written to its settings file. Text values
// are the file's single-byte (Windows-1252) bytes: scrambled values must survive untouched.
// Names compare without regard to case and are kept in upper case.
class AccountSettings {
  public:
    using Value = std::variant<std::string, Numeric, Date, bool>;

    void set(std::string_view name, Value value);
    const Value* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::size_t size() const { return values_.size(); }

    // Typed reads; a missing setting or one of another type gives the empty value.
    std::string text(std::string_view name) const;
    Numeric number(std::string_view name) const;
    Date date(std::string_view name) const;
    bool logical(std::string_view name) const;

    const std::vector<std::pair<std::string, Value>>& all() const { return values_; }

  private:
    std::vector<std::pair<std::string, Value>> values_;
};

// Writes every setting whose name begins with the mask's prefix ("CFG_*") to section "Vars" of
// the file: keys already there are replaced in place, new ones go at the end of the section,
// the rest of the file stays as it was. Returns 0, or the errno of a failed write (the file is
// then unchanged).
int SAVEINI(std::string_view mask, const std::string& file, const AccountSettings& settings);

// The settings of section "Vars" of the file, each decoded by its type letter; keys with an
// unknown letter are left out. A file or section that cannot be read gives no settings.
AccountSettings RESTOREINI(const std::string& file);

// The value text of one setting as the file holds it (type letter first), and back.
std::string encodeSetting(const AccountSettings::Value& value);
std::optional<AccountSettings::Value> decodeSetting(std::string_view text);

}  // namespace zup::accounts
