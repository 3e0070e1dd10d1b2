#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zup::support {

// The items of a combo box: a list, which may be shared with whoever made it, and an extra first
// item when the value shown is none of them. The notes an account has used may number a million:
// each movement form reads the account's own list instead of a copy, and showing a new note as
// the extra item does not move the million others.
class ComboItems {
  public:
    using List = std::vector<std::string>;

    ComboItems() = default;
    ComboItems(List items);  // NOLINT: a list of items is a combo's items
    ComboItems(std::initializer_list<std::string> items) : ComboItems(List(items)) {}
    explicit ComboItems(std::shared_ptr<const List> shared) : shared_(std::move(shared)) {}

    std::size_t size() const { return list().size() + (extra_ ? 1 : 0); }
    const std::string& operator[](std::size_t index) const;
    // The items without the extra one.
    const List& list() const;
    // Every item, the extra one first.
    List all() const;

    bool hasExtra() const { return extra_.has_value(); }
    void setExtra(std::string text);
    void dropExtra() { extra_.reset(); }
    // Rewrites one item; a shared list is copied first, so its maker's stays as it was.
    void set(std::size_t index, std::string text);

  private:
    std::shared_ptr<List> owned_;
    std::shared_ptr<const List> shared_;
    std::optional<std::string> extra_;
};

}  // namespace zup::support
