#pragma once

#include <string>

namespace zup::reports {
class TPrinter;
}

namespace zup::ui {

// The folder the e-mail PDF is written to: the session folder, else the temporary folder.
std::string mailFolder();

// Makes the PDF of every page as the document's name in the mail folder, opens a new message
// of the user's mail program with it attached, and deletes it when the program has taken it.
void sendPdfByMail(const reports::TPrinter& job);

}  // namespace zup::ui
