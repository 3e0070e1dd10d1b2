#include "support/forms/combo_items.h"

namespace zup::support {

ComboItems::ComboItems(List items) : owned_(std::make_shared<List>(std::move(items))) {}

const ComboItems::List& ComboItems::list() const {
    static const List none;
    if (owned_) return *owned_;
    return shared_ ? *shared_ : none;
}

const std::string& ComboItems::operator[](std::size_t index) const {
    if (extra_) return index == 0 ? *extra_ : list()[index - 1];
    return list()[index];
}

ComboItems::List ComboItems::all() const {
    List items;
    items.reserve(size());
    if (extra_) items.push_back(*extra_);
    items.insert(items.end(), list().begin(), list().end());
    return items;
}

void ComboItems::setExtra(std::string text) {
    extra_ = std::move(text);
}

void ComboItems::set(std::size_t index, std::string text) {
    if (extra_ && index == 0) {
        *extra_ = std::move(text);
        return;
    }
    if (!owned_) {
        owned_ = std::make_shared<List>(list());
        shared_.reset();
    }
    (*owned_)[extra_ ? index - 1 : index] = std::move(text);
}

}  // namespace zup::support
