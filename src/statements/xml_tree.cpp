#include "statements/xml_tree.h"

#include <expat.h>

#include <memory>

#include "statements/statement_error.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::statements {

namespace {

std::string_view localName(std::string_view name) {
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Elements open from the root to the one being read.
struct Builder {
    XmlElement root{};
    std::vector<XmlElement*> open{};
    bool started = false;
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& builder = *static_cast<Builder*>(data);
    XmlElement* element = &builder.root;
    if (builder.started) {
        XmlElement& parent = *builder.open.back();
        element = &parent.children.emplace_back();
    }
    builder.started = true;
    element->name = std::string(localName(name));
    for (std::size_t i = 0; attributes[i]; i += 2)
        element->attributes.emplace_back(localName(attributes[i]), attributes[i + 1]);
    builder.open.push_back(element);
}

void XMLCALL onEnd(void* data, const XML_Char*) {
    static_cast<Builder*>(data)->open.pop_back();
}

void XMLCALL onText(void* data, const XML_Char* text, int length) {
    auto& builder = *static_cast<Builder*>(data);
    if (!builder.open.empty())
        builder.open.back()->text.append(text, static_cast<std::size_t>(length));
}

// Expat knows UTF-8, UTF-16, ISO-8859-1 and US-ASCII by itself; the banks' software also
// declares Windows-1252, the ISO-8859-1 superset with the euro sign at 0x80.
int XMLCALL onUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    if (!support::sameTextIgnoringCase(name, "windows-1252") &&
        !support::sameTextIgnoringCase(name, "cp1252"))
        return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string utf8 = support::cp1252ToUtf8(std::string(1, static_cast<char>(byte)));
        std::size_t at = 0;
        info->map[byte] = static_cast<int>(support::nextCodePoint(utf8, at));
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

}  // namespace

const XmlElement* XmlElement::child(std::string_view childName) const {
    for (const XmlElement& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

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
    for (const auto& [key, value] : attributes)
        if (key == attributeName) return value;
    return {};
}

void XmlElement::collect(std::string_view elementName,
                         std::vector<const XmlElement*>& found) const {
    for (const XmlElement& c : children) {
        if (c.name == elementName) found.push_back(&c);
        c.collect(elementName, found);
    }
}

XmlElement parseXml(std::string_view bytes) {
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) throw StatementError("Memoria insufficiente per leggere il file.");
    // An element is kept by address while it is open: only its own children are added then,
    // never its siblings, so the address holds.
    Builder builder;
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetUnknownEncodingHandler(parser.get(), onUnknownEncoding, nullptr);
    if (XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) ==
        XML_STATUS_ERROR)
        throw StatementError(std::string("Il file è danneggiato: XML non valido alla riga ") +
                             std::to_string(XML_GetCurrentLineNumber(parser.get())) + " (" +
                             XML_ErrorString(XML_GetErrorCode(parser.get())) + ").");
    return std::move(builder.root);
}

}  // namespace zup::statements
