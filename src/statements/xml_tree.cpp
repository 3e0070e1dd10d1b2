/*
 * Builds an XmlElement tree from streamXml's events and offers lookups on it. Builder fills the
 * root with the first element and appends each later one to the innermost open element, counting
 * elements against kMostElements and attribute and text bytes against its own ReadingBudget while
 * it builds. The lookups return the first match or an empty result, and collect walks the whole
 * subtree.
 */
#include "statements/xml_tree.h"

#include <cstdint>

#include "statements/reading_budget.h"
#include "statements/statement_error.h"
#include "statements/xml_stream.h"

namespace zup::statements {

namespace {

// A tree of this many elements is hundreds of megabytes: far above any statement's.
constexpr std::uint64_t kMostElements = 2'000'000;

// Elements open from the root to the one being read. An element is kept by address while it is
// open: only its own children are added then, never its siblings, so the address holds.
class Builder : public XmlHandler {
  public:
    void start(std::string_view name, const char** attributes) override {
        // The 2,000,001st element throws, however deep it is.
        if (++elements_ > kMostElements) throw StatementError(kTooLargeMessage);
        XmlElement* element = &root;
        if (started_) element = &open_.back()->children.emplace_back();
        started_ = true;
        element->name = std::string(name);
        for (std::size_t i = 0; attributes[i]; i += 2) {
            const std::string_view attribute = attributes[i];
            // Attribute names lose their prefix here, as element names do in streamXml: "r:id" is
            // stored as "id".
            const auto colon = attribute.rfind(':');
            const std::string_view local =
                colon == std::string_view::npos ? attribute : attribute.substr(colon + 1);
            budget_.text(local.size() + std::string_view(attributes[i + 1]).size());
            element->attributes.emplace_back(local, attributes[i + 1]);
        }
        open_.push_back(element);
    }
    void end() override { open_.pop_back(); }
    void text(std::string_view piece) override {
        budget_.text(piece.size());
        // Text outside any open element is counted but not kept.
        if (!open_.empty()) open_.back()->text.append(piece);
    }

    XmlElement root{};

  private:
    std::vector<XmlElement*> open_{};
    bool started_ = false;
    std::uint64_t elements_ = 0;
    ReadingBudget budget_{};
};

}  // namespace

const XmlElement* XmlElement::child(std::string_view childName) const {
    for (const XmlElement& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

// An empty path gives this element itself.
const XmlElement* XmlElement::find(std::initializer_list<std::string_view> path) const {
    const XmlElement* at = this;
    for (const std::string_view step : path) {
        at = at->child(step);
        if (!at) return nullptr;
    }
    return at;
}

std::string XmlElement::textAt(std::initializer_list<std::string_view> path) const {
    const XmlElement* at = find(path);
    return at ? at->text : std::string();
}

std::string XmlElement::attribute(std::string_view attributeName) const {
    // An absent attribute and an empty one both give an empty string.
    for (const auto& [key, value] : attributes)
        if (key == attributeName) return value;
    return {};
}

void XmlElement::collect(std::string_view elementName,
                         std::vector<const XmlElement*>& found) const {
    // Depth first in document order, without recursion.
    std::vector<const XmlElement*> pending;
    // Children go on in reverse so the first is popped first: for children A (holding B) and C the
    // order found is A, B, C. This element itself is never added.
    for (auto c = children.rbegin(); c != children.rend(); ++c)
        pending.push_back(&*c);
    while (!pending.empty()) {
        const XmlElement* element = pending.back();
        pending.pop_back();
        if (element->name == elementName) found.push_back(element);
        for (auto c = element->children.rbegin(); c != element->children.rend(); ++c)
            pending.push_back(&*c);
    }
}

XmlElement parseXml(std::string_view bytes) {
    Builder builder;
    streamXml(bytes, builder);
    return std::move(builder.root);
}

}  // namespace zup::statements
