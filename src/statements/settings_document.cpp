/*
 * Reads and writes an account's settings file as an INI document, turning any failure into an
 * error report and an AbortSignal that abandons the command.
 */
#include "statements/settings_document.h"

#include <cerrno>

#include "accounts/account_settings_io.h"
#include "accounts/base_path.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"

namespace zup::statements {

support::IniDocument settingsDocument(const std::string& basePath) {
    accounts::readAccountSettings(basePath);
    const std::string file = accounts::settingsFile(basePath);
    const auto document = support::readIniFile(file);
    if (!document) {
        // readIniFile gives no cause, so a failed read is reported as EIO.
        support::DEFERROR(support::osError(EIO, file, "read", support::kGenRead).info());
        throw support::AbortSignal();
    }
    return *document;
}

void writeSettings(const std::string& basePath, const support::IniDocument& settings) {
    const std::string file = accounts::settingsFile(basePath);
    // A nonzero result is an errno value, passed on so the message can name the cause.
    if (const int failure = support::writeIniFile(file, settings); failure != 0) {
        support::DEFERROR(support::osError(failure, file, "write", support::kGenWrite).info());
        throw support::AbortSignal();
    }
}

}  // namespace zup::statements
