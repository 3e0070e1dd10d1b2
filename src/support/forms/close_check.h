#pragma once

namespace zup::support {

class Form;

// The close check every dialog runs when it is asked to close (the system's __VALID). With the
// result marker empty or 2 the user abandons the dialog: when `ask` is set and something was
// changed, "Annullo le modifiche?" decides, and No puts the focus back where it was. With the
// marker 1 the user confirms: the marker is cleared (a later close box means abandon), the
// field being typed in stores its text, and the field checks run on the dialog and on every
// folder page. Only one close check runs at a time, in any dialog; a nested one says no.
bool VALID(Form& form, bool ask);

// The field checks of one dialog, controls in creation order: a date that does not exist
// ("Data non valida."), a number too large for its picture ("Numero troppo grande."), a control
// whose own rule says no ("Campo non valido."). The first failure is shown with the field in
// red and leaves the focus on it.
bool checkFields(Form& form);

}  // namespace zup::support
