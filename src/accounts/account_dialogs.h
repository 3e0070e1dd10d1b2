#pragma once

#include <string>

#include "support/user_port.h"

namespace zup::accounts {

// The open and save dialogs of the account commands: dBase files first, then every file,
// opening in the folder last used.
support::FileDialogRequest accountFileDialog(std::string title);

}  // namespace zup::accounts
