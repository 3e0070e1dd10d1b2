#pragma once

#include <optional>
#include <string>

#include "support/user_port.h"

class QWidget;

namespace zup::ui {

// The program's open and save dialogs: its filters (matching names in either case, "*.*"
// meaning every file), the initial folder and proposed name, no question before overwriting
// (the commands ask themselves), and a chosen folder that must exist. The process's current
// folder is left alone. nullopt when the user cancels.
std::optional<std::string> askFileName(const support::FileDialogRequest& request, bool save,
                                       QWidget* parent);

}  // namespace zup::ui
