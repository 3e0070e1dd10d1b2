#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cli/account_commands_cli.h"

namespace zup::cli {

// Opens the account as the open command does and writes into `pdf` what `print` sends to the
// preview; `print` says whether it had something to print. The exit status of the command.
int writeReportPdf(const std::string& file, const std::optional<std::string>& password,
                   const std::string& pdf, const std::function<bool(OpenedAccount&)>& print);

}  // namespace zup::cli
