#include "cli/movement_command.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "accounts/account_files.h"
#include "cli/account_commands_cli.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "cli/known_category.h"
#include "cli/movement_lines.h"
#include "movements/movement_entry.h"
#include "movements/movement_form.h"
#include "support/forms/field_format.h"
#include "support/forms/form.h"
#include "support/forms/form_view.h"
#include "support/forms/silent_form_view.h"
#include "support/message_service.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/storage/work_areas.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::cli {

namespace {

using support::Form;
using support::FormControl;

constexpr const char* kUsage =
    "movimento FILE --data GG/MM/AAAA --importo IMPORTO --causale NOME [--valuta GG/MM/AAAA] "
    "[--assegno N] [--note TESTO] [--password P]";

struct MovementArguments {
    std::string file{};
    std::string date{};
    std::string amount{};
    std::string category{};
    std::optional<std::string> valueDate{};
    std::optional<std::string> cheque{};
    std::optional<std::string> note{};
    std::optional<std::string> password{};
};

std::optional<MovementArguments> parse(const std::vector<std::string>& arguments) {
    MovementArguments parsed;
    std::optional<std::string> date, amount, category;
    const OptionValues options = {{"--data", &date},
                                  {"--importo", &amount},
                                  {"--causale", &category},
                                  {"--valuta", &parsed.valueDate},
                                  {"--assegno", &parsed.cheque},
                                  {"--note", &parsed.note},
                                  {"--password", &parsed.password}};
    if (!readArguments(arguments, options, parsed.file) || !date || !amount || !category)
        return std::nullopt;
    parsed.date = *date;
    parsed.amount = *amount;
    parsed.category = *category;
    return parsed;
}

std::string codePointText(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// The command line shows no form: the one form it is asked for is filled with the command's
// values and confirmed, through the same rules as the dialog on screen.
class FormFillingPort : public ConsolePort {
  public:
    explicit FormFillingPort(const MovementArguments& values) : values_(values) {}

    int runForm(Form& form, support::FormPresenter& presenter) override {
        // Shown again only after a write check failed: its message ends the command.
        if (filled_) return 0;
        filled_ = true;
        support::SilentFormView view;
        form.open(view, presenter);
        if (fill(form)) form.userPress(support::kConfirmButton);
        if (form.isOpen()) form.close(0);
        return form.result();
    }

  private:
    bool type(Form& form, int id, const std::string& text, const std::string& refusal) {
        FormControl& field = form.control(id);
        form.focus(field);
        if (field.owner->userEdit(field, text)) return true;
        support::POPMSG(refusal, support::MessageKind::Info);
        return false;
    }

    // The cheque number goes in one key at a time, as typed into its field.
    bool typeCheque(Form& form) {
        FormControl& field = form.control(movements::kChequeField);
        if (!values_.cheque || !field.enabled) return true;
        form.focus(field);
        std::string typed;
        for (std::size_t at = 0; at < values_.cheque->size();) {
            const std::size_t start = at;
            support::nextCodePoint(*values_.cheque, at);
            typed = field.shown + values_.cheque->substr(start, at - start);
            if (!field.owner->userEdit(field, typed)) {
                support::POPMSG("Numero di assegno troppo lungo: al massimo 12 cifre.",
                                support::MessageKind::Info);
                return false;
            }
        }
        return true;
    }

    bool choose(Form& form) {
        FormControl& list = form.control(movements::kCategoryField);
        form.focus(list);
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            if (support::trimRight(list.items[i]) == support::trimRight(values_.category)) {
                list.owner->userSelect(list, static_cast<int>(i));
                return true;
            }
        }
        return false;
    }

    bool fill(Form& form) {
        using namespace movements;
        if (!type(form, kDateField, values_.date, "Data non valida.")) return false;
        choose(form);
        if (!type(form, kAmountField, values_.amount,
                  "Importo non valido: " + values_.amount +
                      ".;L'importo è positivo e al massimo 999.999,99."))
            return false;
        if (values_.valueDate &&
            !type(form, kValueDateField, *values_.valueDate, "Data non valida."))
            return false;
        if (!typeCheque(form)) return false;
        if (!values_.note) return true;
        // The form's field would take a tab as a blank and refuse the rest without saying why.
        if (const auto refusal = noteRefusal(*values_.note)) {
            support::POPMSG(*refusal, support::MessageKind::Info);
            return false;
        }
        return type(form, kNoteField, *values_.note,
                    "Note troppo lunghe: al massimo 40 caratteri.");
    }

    const MovementArguments& values_;
    bool filled_ = false;
};

bool addMovement(const MovementArguments& values) {
    if (!knownCategory(values.category)) return false;
    const auto account = openAccountFile(values.file, values.password);
    if (!account) return false;
    // The command line fills the form without showing it: no list of notes to offer.
    const bool written = movements::MOVIMENTO(account->table(), true, account->basePath(), nullptr);
    if (written) {
        const support::RecordView movement = account->table().record();
        const MovementLine format(movement);
        std::string line(format.longest(), '\0');
        line.resize(static_cast<std::size_t>(format.write(line.data(), movement) - line.data()));
        std::cout << line << std::flush;
    }
    return written;
}

}  // namespace

std::optional<std::string> noteRefusal(const std::string& note) {
    using Kind = support::Unstorable::Kind;
    const auto bad = support::firstUnstorable(note);
    if (!bad) return std::nullopt;
    switch (bad->kind) {
        case Kind::Control:
            return "Note non valide: carattere di controllo " + codePointText(bad->character) +
                   ".;Le note sono una sola riga di testo.";
        case Kind::OutsideCodePage: {
            std::string shown;
            support::appendUtf8(shown, bad->character);
            return "Note non valide: il carattere " + shown + " (" + codePointText(bad->character) +
                   ") non si può registrare.;Il conto registra solo i caratteri della codifica "
                   "Windows-1252.";
        }
        case Kind::NotUtf8:
        default: {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(bad->byte));
            return std::string("Note non valide: il byte ") + byte + " non è testo UTF-8.";
        }
    }
}

int movementCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments);
    if (!parsed) return -1;
    FormFillingPort port(*parsed);
    bool written = false;
    return support::guarded([&] { written = addMovement(*parsed); }) && written ? 0 : 1;
}

}  // namespace zup::cli
