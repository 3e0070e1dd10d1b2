#include "support/forms/about_form.h"

#include <string>

#include "support/forms/form.h"
#include "support/forms/form_presenter.h"
#include "support/user_port.h"

namespace zup::support {

namespace {

using support::ControlKind;

constexpr int kTitleLabel = 102;
constexpr int kVersionLabel = 103;

support::ControlTemplate line(int id, const char* text, int y) {
    return {.id = id, .kind = ControlKind::Label, .caption = text, .rect = {62, y, 150, 9}};
}

support::FormTemplate buildForm() {
    return {
        .name = "INFOS",
        .caption = "",
        .width = 220,
        .height = 124,
        .font = {.family = "Arial", .points = 9},
        .entry = false,
        .controls =
            {
                {.id = 101,
                 .kind = ControlKind::Bitmap,
                 .caption = "VELT",
                 .rect = {10, 10, 42, 42}},
                {.id = kTitleLabel,
                 .kind = ControlKind::Label,
                 .rect = {62, 10, 150, 12},
                 .variable = "cTitle",
                 .font = {.family = "Arial", .points = 12, .bold = true}},
                {.id = kVersionLabel,
                 .kind = ControlKind::Label,
                 .rect = {62, 24, 150, 9},
                 .variable = "cVersion"},
                line(104, "Contabilità dei conti correnti bancari.", 38),
                line(105, "© Gli sviluppatori di ZUP - Brivatta.", 50),
                line(106, "Il programma è fornito senza garanzie:", 60),
                line(107, "conservate sempre una copia dei vostri conti.", 70),
                line(108, "Assistenza: il rapporto di errore via e-mail.", 82),
                line(support::kNoId, "Grazie per aver scelto ZUP - Brivatta.", 92),
                {.id = support::kConfirmButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Chiudi",
                 .rect = {162, 104, 50, 14},
                 .defaultButton = true},
            },
    };
}

}  // namespace

const support::FormTemplate& aboutForm() {
    static const support::FormTemplate form = buildForm();
    return form;
}

void INFOS(const char* title, const char* version) {
    support::Form form(aboutForm());
    form.setValue(kTitleLabel, std::string(title));
    form.setValue(kVersionLabel, std::string("Versione: ") + version);
    support::FormPresenter nothingToReact;
    support::userPort().runForm(form, nothingToReact);
}

}  // namespace zup::support
