#include "support/forms/close_check.h"

#include "support/forms/field_format.h"
#include "support/forms/form.h"
#include "support/forms/reentry_guard.h"
#include "support/message_service.h"

namespace zup::support {

namespace {

bool closeCheckRunning = false;

bool anyPageModified(const Form& form) {
    for (const FormControl& control : form.controls())
        for (const auto& page : control.pages)
            if (page->modified) return true;
    return false;
}

const char* failedCheck(const FormControl& control) {
    if (control.kind() == ControlKind::DateField && !isEmptyDateText(control.shown) &&
        !readValue(*control.layout, control.shown))
        return "Data non valida.";
    if (control.kind() == ControlKind::NumberField && !readValue(*control.layout, control.shown))
        return "Numero troppo grande.";
    if (control.layout->rule && !control.layout->rule(control)) return "Campo non valido.";
    return nullptr;
}

void reportFailure(Form& form, FormControl& control, const char* message) {
    form.focus(control);
    control.alarm = true;
    form.redraw(control);
    form.repaint();
    POPMSG(message, support::MessageKind::Info);
    control.alarm = false;
    form.redraw(control);
    form.repaint();
    form.focus(control);
}

bool confirmAbandon(Form& form, bool ask) {
    if (!ask) return true;
    if (anyPageModified(form)) form.modified = true;
    if (!form.modified) return true;
    FormControl* focused = form.focused();
    if (POPMSG("Annullo le modifiche?", support::MessageKind::YesNo)) return true;
    if (focused) form.focus(*focused);
    return false;
}

bool confirmValues(Form& form) {
    form.marker.reset();
    if (FormControl* focused = form.focused()) focused->owner->commit(*focused);
    if (!checkFields(form)) return false;
    for (FormControl& control : form.controls()) {
        for (std::size_t page = 0; page < control.pages.size(); ++page) {
            form.showPage(control, static_cast<int>(page));
            if (!checkFields(*control.pages[page])) return false;
        }
    }
    return true;
}

}  // namespace

bool VALID(Form& form, bool ask) {
    if (closeCheckRunning) return false;
    ReentryGuard guard(closeCheckRunning);
    if (form.marker == 1) return confirmValues(form);
    return confirmAbandon(form, ask);
}

bool checkFields(Form& form) {
    for (FormControl& control : form.controls()) {
        if (control.kind() == ControlKind::Label) continue;
        if (control.isComboBox()) control.value = control.shown;
        // A read-only field shows what the program put there, in whatever shape it has.
        if (!control.enabled || control.layout->readOnly) continue;
        if (const char* message = failedCheck(control)) {
            reportFailure(form, control, message);
            return false;
        }
    }
    return true;
}

}  // namespace zup::support
