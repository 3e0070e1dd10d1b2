/*
 * Wraps the user port installed before it, so that open-file dialogs start in the stored statement
 * folder and store the new one; every other call passes straight through.
 */
#include "app/statement_folder_port.h"

#include "statements/statement_folder.h"

namespace zup::app {

StatementFolderPort::StatementFolderPort(std::string userFile)
    : over_(support::userPort()), userFile_(std::move(userFile)) {
    support::setUserPort(this);
}

StatementFolderPort::~StatementFolderPort() {
    support::setUserPort(&over_);
}

std::optional<std::string> StatementFolderPort::askOpenFileName(
    const support::FileDialogRequest& request) {
    support::FileDialogRequest inFolder = request;
    inFolder.initialFolder = statements::statementFolder(userFile_, request.initialFolder);
    auto file = over_.askOpenFileName(inFolder);
    // Only a chosen file is stored; a cancelled dialog leaves the stored folder as it was.
    if (file) statements::rememberStatementFolder(userFile_, *file);
    return file;
}

}  // namespace zup::app
