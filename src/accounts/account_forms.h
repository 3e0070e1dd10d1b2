#pragma once

#include "support/forms/form_presenter.h"
#include "support/forms/form_template.h"

namespace zup::accounts {

// Form "COPIAFILE": the account to copy and the new one, each with its "Sfoglia" button.
const support::FormTemplate& copyForm();
// Form "ELIMINA": the account to delete, with its "Sfoglia" button.
const support::FormTemplate& deleteForm();

inline constexpr int kCopySourceField = 101;
inline constexpr int kCopyTargetField = 103;
inline constexpr int kDeleteField = 101;

// The reactions of both forms: each "Sfoglia" button (id one above its field) browses for the
// field's file.
class PathFormPresenter : public support::FormPresenter {
  public:
    void onButton(support::Form& form, int id) override;
};

// Fills an edit field with a file chosen in the open dialog titled "Sfoglia" (blank-padded to
// the field's length); the caret goes after the text and the field takes the focus.
void SFOGLIA(support::Form& form, int fieldId);

}  // namespace zup::accounts
