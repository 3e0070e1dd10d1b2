#pragma once

#include <string>

namespace zup::reports {
class TPrinter;
}

namespace zup::ui {

// The folder the e-mail PDF is written to: the session folder, else the temporary folder.
std::string mailFolder();

// Makes the PDF of every page as the document's name in the mail folder and starts the user's
// mail program on a new message with it attached, without waiting for it. The file stays for
// the mail program to read; the session's end removes it with the session folder. When no mail
// program takes it, which is known a moment later, the PDF is moved to the user's documents
// (else the home folder) and the user is told so.
void sendPdfByMail(const reports::TPrinter& job);

}  // namespace zup::ui
