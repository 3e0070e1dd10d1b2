#pragma once

#include <optional>
#include <string>

#include "accounts/account_settings.h"

namespace zup::movements {

// The settings of the account, read whole. A settings file that cannot be read would pass
// for one without settings, and the dialogs would then write defaults over the real values:
// the error handler reports it instead (AbortSignal), so the caller never shows its dialog.
accounts::AccountSettings readAccountSettings(const std::string& basePath);

// Writes back every "CFG_" setting. False, after the error handler has reported the cause,
// when the file could not be written; the file is then as it was.
bool writeAccountSettings(const std::string& basePath, const accounts::AccountSettings& settings);

}  // namespace zup::movements
