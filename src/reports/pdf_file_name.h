#pragma once

#include <string>
#include <string_view>

namespace zup::reports {

// The name the save dialog proposes for a document: its name with ".pdf".
std::string proposedPdfName(std::string_view document);
// The chosen name, with ".pdf" added unless its extension already is "pdf" in any case.
std::string withPdfExtension(std::string_view chosen);
// The PDF sent by e-mail: the document's name in the given folder.
std::string mailPdfPath(std::string_view folder, std::string_view document);

}  // namespace zup::reports
