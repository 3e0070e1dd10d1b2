#include "accounts/account_dialogs.h"

#include "support/program.h"

namespace zup::accounts {

support::FileDialogRequest accountFileDialog(std::string title) {
    support::FileDialogRequest request;
    request.title = std::move(title);
    request.filters = {{"File dBase (*.dbf)", "*.dbf"}, {"Tutti i file (*.*)", "*.*"}};
    request.initialFolder = support::PATH();
    return request;
}

}  // namespace zup::accounts
