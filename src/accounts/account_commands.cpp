#include "accounts/account_commands.h"

#include <filesystem>

#include "accounts/account_dialogs.h"
#include "accounts/account_files.h"
#include "accounts/account_forms.h"
#include "accounts/account_password.h"
#include "accounts/base_path.h"
#include "accounts/password_form.h"
#include "support/file_copy.h"
#include "support/folder_cleanup.h"
#include "support/forms/form.h"
#include "support/message_service.h"
#include "support/paths.h"
#include "support/picture.h"
#include "support/program.h"
#include "support/storage/drive_checks.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/storage/table_access.h"
#include "support/text.h"

namespace zup::accounts {

namespace {

namespace fs = std::filesystem;
using support::POPMSG;

constexpr const char* kInUseHere =
    "Il file specificato è attualmente in uso.;Indicare un nuovo nome.";
constexpr const char* kInUseElsewhere =
    "Il file specificato è;attualmente utilizzato;da un altro utente.;Indicare un nuovo nome.";
constexpr const char* kMissing = "Il file specificato non esiste o è incompleto.";
constexpr const char* kReplace = "Sostituire il file esistente?";

// A refusal: the message, and the command starts again.
bool refuse(std::string_view message) {
    POPMSG(message, support::MessageKind::Info);
    return false;
}

// New and open remember the chosen file's folder for the next dialog.
void rememberFolder(const std::string& file) {
    support::PATH() = support::FULLPATH(file);
    if (support::PATH().back() != '/') support::PATH() += '/';
}

bool ask(std::string_view question) {
    return POPMSG(question, support::MessageKind::OkCancel);
}

bool exists(const std::string& file) {
    std::error_code ignored;
    return fs::exists(file, ignored);
}

bool complete(const std::string& base) {
    return exists(tableFile(base)) && exists(settingsFile(base));
}
bool partlyThere(const std::string& base) {
    return exists(tableFile(base)) || exists(settingsFile(base));
}

bool isCategoryTable(const std::string& base) {
    const std::string programTable = support::categoryTableFile();
    return support::upperText(tableFile(base)) == support::upperText(programTable);
}

// The password rule of the open command.
bool passwordAccepted(const std::string& base, const std::optional<std::string>& given) {
    if (given && (!HASPASSWD(base) || ISPASSWD(base, *given))) return true;
    if (!HASPASSWD(base)) return true;
    PasswordPrompt prompt(passwordForm());
    const auto typed = prompt.ask();
    if (!typed) return false;
    if (ISPASSWD(base, *typed)) return true;
    return refuse("Password non corretta.");
}

// One attempt of each command: true ends the command (cancelled or done), false starts it
// again.
bool newAccountAttempt(AccountWindows& windows) {
    const auto chosen = support::userPort().askSaveFileName(accountFileDialog("Nuovo"));
    if (!chosen) return true;
    rememberFolder(*chosen);
    const auto base = accountBasePath(*chosen);
    if (!base) return refuse(kOnlyDbfMessage);
    if (isCategoryTable(*base))
        return refuse("Impossibile sovrascrivere il file CAUSALI.DBF.;Indicare un nuovo nome.");
    if (windows.APERTO(*base)) return refuse(kInUseHere);
    if (partlyThere(*base) && !ask(kReplace)) return false;
    if (support::NETUSED(tableFile(*base))) return refuse(kInUseElsewhere);
    support::WorkArea* table = createAccountFiles(*base);
    if (!table) return false;
    windows.APRIFOGLIO(*base, *table);
    windows.AGGIORNAMRU(*base);
    return true;
}

bool openAccountAttempt(AccountWindows& windows, std::optional<std::string>& file,
                        const std::optional<std::string>& password) {
    std::string chosen;
    if (file) {
        chosen = support::absolutePath(*file);
        file.reset();
    } else if (auto picked = support::userPort().askOpenFileName(accountFileDialog("Apri"))) {
        chosen = *picked;
    } else {
        return true;
    }
    rememberFolder(chosen);
    const auto base = accountBasePath(chosen);
    if (!base) return refuse(kOnlyDbfMessage);
    if (!complete(*base)) return refuse(kMissing);
    if (windows.APERTO(*base)) return refuse(kInUseHere);
    if (!passwordAccepted(*base, password)) return false;
    if (!complete(*base)) return refuse(kMissing);
    if (!hasProgramSignature(*base)) return refuse(kNotOurFileMessage);
    if (support::NETUSED(tableFile(*base))) return refuse(kInUseElsewhere);
    support::WorkArea* table = openAccountTable(*base, windows.listsEveryMovement());
    if (!table) return false;
    // A settings write that a crash cut short left its temporary beside the account.
    support::cleanUpSettingsLeftovers(fs::path(*base).parent_path().string());
    windows.APRIFOGLIO(*base, *table);
    windows.AGGIORNAMRU(*base);
    return true;
}

// The base path a form field names, after the drive, path and extension checks.
std::optional<std::string> checkedBase(const std::string& typed) {
    const std::string text(support::trimmed(typed));
    if (!support::ISREADY(support::driveOf(text))) return std::nullopt;
    if (text.empty()) {
        refuse("Percorso non trovato.");
        return std::nullopt;
    }
    const auto base = accountBasePath(text);
    if (!base) refuse(kOnlyDbfMessage);
    return base;
}

bool validName(const std::string& base) {
    return support::LFNFNAME(std::string(support::namePart(base)));
}

void eraseFiles(const std::string& base) {
    std::error_code ignored;
    fs::remove(tableFile(base), ignored);
    fs::remove(settingsFile(base), ignored);
    fs::remove(importJournalFile(base), ignored);
}

bool copyFiles(const std::string& source, const std::string& target) {
    POPMSG("Copia in corso.");
    const bool copied = support::guarded([&] {
        support::copyFile(tableFile(source), tableFile(target));
        support::copyFile(settingsFile(source), settingsFile(target));
        // The copy has the same movements: it knows the same rows as imported.
        const std::string journal = importJournalFile(source);
        if (exists(journal)) support::copyFile(journal, importJournalFile(target));
    });
    if (!copied) eraseFiles(target);
    POPMSG(std::nullopt);
    return copied;
}

bool copyAttempt(AccountWindows& windows, support::Form& form) {
    PathFormPresenter presenter;
    if (support::userPort().runForm(form, presenter) != 1) return true;
    const auto source = checkedBase(form.text(kCopySourceField));
    if (!source) return false;
    const auto target = checkedBase(form.text(kCopyTargetField));
    if (!target) return false;
    if (!validName(*source)) return refuse("Nome file conto non valido.");
    if (!validName(*target)) return refuse("Nome file nuovo conto non valido.");
    if (!complete(*source)) return refuse("Il file da copiare non esiste o è incompleto.");
    if (windows.APERTO(*source))
        return refuse("Impossibile copiare il file;in quanto attualmente in uso.");
    if (windows.APERTO(*target))
        return refuse("Il nuovo file specificato è attualmente in uso.;Indicare un nuovo nome.");
    if (!complete(*source)) return refuse("Il file da copiare non esiste o è incompleto.");
    // Copying an account onto itself would truncate its own files before reading them.
    if (sameAccount(*source, *target))
        return refuse("Impossibile copiare un conto su se stesso.;Indicare un nuovo nome.");
    if (partlyThere(*target) && !ask(kReplace)) return false;
    if (support::NETUSED(tableFile(*target)))
        return refuse(
            "Il nuovo file specificato;è attualmente utilizzato;da un altro utente.;Indicare un "
            "nuovo nome.");
    return copyFiles(*source, *target);
}

bool deleteFiles(const std::string& base) {
    POPMSG("Cancellazione in corso.");
    const bool deleted = support::guarded([&] {
        support::DELFILE(tableFile(base));
        support::DELFILE(settingsFile(base));
        const std::string journal = importJournalFile(base);
        if (exists(journal)) support::DELFILE(journal);
    });
    POPMSG(std::nullopt);
    return deleted;
}

bool deleteAttempt(AccountWindows& windows, support::Form& form) {
    PathFormPresenter presenter;
    if (support::userPort().runForm(form, presenter) != 1) return true;
    const auto base = checkedBase(form.text(kDeleteField));
    if (!base) return false;
    if (!validName(*base)) return refuse("Nome file non valido.");
    if (!complete(*base)) return refuse(kMissing);
    if (windows.APERTO(*base))
        return refuse("Impossibile cancellare il file;in quanto attualmente in uso.");
    if (!ask("Confermi la cancellazione?")) return false;
    if (!complete(*base)) return refuse(kMissing);
    if (support::NETUSED(tableFile(*base)))
        return refuse(
            "Impossibile cancellare il file;in quanto attualmente utilizzato;da un altro utente.");
    return deleteFiles(*base);
}

}  // namespace

void NUOVO(AccountWindows& windows) {
    while (!newAccountAttempt(windows)) {
    }
}

void APRI(AccountWindows& windows, std::optional<std::string> file,
          std::optional<std::string> password) {
    while (!openAccountAttempt(windows, file, password)) {
    }
}

void COPIA(AccountWindows& windows) {
    support::Form form(copyForm());  // keeps what was typed from one attempt to the next
    while (!copyAttempt(windows, form)) {
    }
}

void ELIMINA(AccountWindows& windows) {
    support::Form form(deleteForm());
    while (!deleteAttempt(windows, form)) {
    }
}

}  // namespace zup::accounts
