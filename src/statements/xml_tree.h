#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zup::statements {

// An XML element as the statement readers need it: names without their namespace prefix, the
// text directly inside, attributes and child elements in document order.
struct XmlElement {
    std::string name{};
    std::vector<std::pair<std::string, std::string>> attributes{};
    std::string text{};
    std::vector<XmlElement> children{};

    // The first child of that name, or null.
    const XmlElement* child(std::string_view childName) const;
    // The element at the end of a path of child names, or null.
    const XmlElement* find(std::initializer_list<std::string_view> path) const;
    // The text at the end of the path; empty when there is no such element.
    std::string textAt(std::initializer_list<std::string_view> path) const;
    std::string attribute(std::string_view attributeName) const;
    // Every element of that name anywhere below this one, in document order.
    void collect(std::string_view elementName, std::vector<const XmlElement*>& found) const;
};

// The document element of an XML text, read by streamXml. Throws StatementError when the text
// is not well-formed XML, nests too deep, or holds more elements or text than any statement
// (reading_budget.h).
XmlElement parseXml(std::string_view bytes);

}  // namespace zup::statements
