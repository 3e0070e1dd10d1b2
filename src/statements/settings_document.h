#pragma once

#include <string>

#include "support/ini_file.h"

namespace zup::statements {

// The account's settings file as a document, after the one check that it can be read (which
// tells the user and abandons the command when it cannot).
support::IniDocument settingsDocument(const std::string& basePath);

// Writes the document back as the account's settings file; abandons the command, after the
// error handler has told the user, when it cannot.
void writeSettings(const std::string& basePath, const support::IniDocument& settings);

}  // namespace zup::statements
