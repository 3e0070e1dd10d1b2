/*
 * Feeds an XML text to expat in one call and passes each element start, element end and piece of
 * text to an XmlHandler, with element names stripped of their prefix. A Reading, given to expat as
 * user data, carries the handler, the current depth and the first exception a callback raised.
 * Each callback runs inside guarded, which stops the parser instead of letting the exception
 * unwind through expat, and streamXml rethrows it afterwards. Windows-1252 declarations are served
 * by a byte-to-code-point table built when expat asks.
 */
#include "statements/xml_stream.h"

#include <expat.h>

#include <exception>
#include <memory>
#include <string>

#include "statements/statement_error.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::statements {

namespace {

constexpr const char* kTooDeep =
    "Il file è danneggiato: i suoi elementi XML sono annidati troppo in profondità.";

// Keeps what follows the last colon: "x:row" gives "row", and "row" stays as it is.
std::string_view localName(std::string_view name) {
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The reading under way: a failure inside a callback is kept here and the parser stopped, so
// that no exception crosses the C library's frames.
struct Reading {
    XML_Parser parser = nullptr;
    XmlHandler& handler;
    int depth = 0;
    std::exception_ptr failure{};

    template <typename Step>
    void guarded(Step step) {
        // Once a failure is kept, later callbacks do nothing, so the first failure is the one
        // rethrown.
        if (failure) return;
        try {
            step();
        } catch (...) {
            failure = std::current_exception();
            XML_StopParser(parser, XML_FALSE);
        }
    }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& reading = *static_cast<Reading*>(data);
    reading.guarded([&] {
        // Counted before the handler sees the element, so the 65th level throws; onEnd undoes the
        // count as each element closes.
        if (++reading.depth > kDeepestXml) throw StatementError(kTooDeep);
        reading.handler.start(localName(name), attributes);
    });
}

void XMLCALL onEnd(void* data, const XML_Char*) {
    auto& reading = *static_cast<Reading*>(data);
    reading.guarded([&] {
        --reading.depth;
        reading.handler.end();
    });
}

void XMLCALL onText(void* data, const XML_Char* text, int length) {
    auto& reading = *static_cast<Reading*>(data);
    reading.guarded(
        [&] { reading.handler.text(std::string_view(text, static_cast<std::size_t>(length))); });
}

// Expat knows UTF-8, UTF-16, ISO-8859-1 and US-ASCII by itself; the banks' software also
// declares Windows-1252, the ISO-8859-1 superset with the euro sign at 0x80.
int XMLCALL onUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    if (!support::sameTextIgnoringCase(name, "windows-1252") &&
        !support::sameTextIgnoringCase(name, "cp1252"))
        return XML_STATUS_ERROR;
    // Each of the 256 bytes maps to the single code point it converts to, so expat needs no
    // convert function for longer sequences.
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

void streamXml(std::string_view bytes, XmlHandler& handler) {
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) throw StatementError("Memoria insufficiente per leggere il file.");
    Reading reading{parser.get(), handler};
    XML_SetUserData(parser.get(), &reading);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetUnknownEncodingHandler(parser.get(), onUnknownEncoding, nullptr);
    const auto status =
        XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    // Checked before the status: stopping the parser makes XML_Parse report an error, and the
    // handler's own exception must come out rather than the generic message.
    if (reading.failure) std::rethrow_exception(reading.failure);
    if (status == XML_STATUS_ERROR)
        throw StatementError(
            "Il file è danneggiato o non è un estratto conto:;il suo contenuto XML non è "
            "leggibile.");
}

}  // namespace zup::statements
