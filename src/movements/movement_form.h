#pragma once

#include <optional>
#include <string>
#include <vector>

#include "movements/categories.h"
#include "support/forms/form_presenter.h"
#include "support/forms/form_template.h"

namespace zup::movements {

inline constexpr int kDateField = 101;
inline constexpr int kAmountField = 102;
inline constexpr int kCategoryField = 103;
inline constexpr int kValueDateField = 104;
inline constexpr int kChequeField = 105;
inline constexpr int kNoteField = 106;

// Form "MOVIMENTO", captioned "Nuovo" for a new movement and "Modifica" for a change.
const support::FormTemplate& movementForm(bool newMovement);

// The working values of one movement entry that the form does not show: the sign the amount
// will be stored with and the category last picked. They outlive each showing of the form,
// which comes back with them when the write checks fail.
struct MovementWorking {
    bool moneyOut = true;
    std::size_t chosen = 0;  // the picked category's row; 0 until the user picks one
};

// The reactions of form "MOVIMENTO": picking a category sets the sign, recomputes the value
// date from the date field and enables the cheque field for issued cheques only; the cheque
// field holds digits only.
class MovementPresenter : public support::FormPresenter {
  public:
    MovementPresenter(const std::vector<Category>& categories, MovementWorking& working,
                      bool originalMoneyOut)
        : categories_(categories), working_(working), originalMoneyOut_(originalMoneyOut) {}

    void onInit(support::Form& form) override;
    void onChange(support::Form& form, support::FormControl& control) override;
    void onDropDownClosed(support::Form& form, support::FormControl& control) override;

  private:
    void categoryPicked(support::Form& form, support::FormControl& list);
    void chequeEdited(support::Form& form, support::FormControl& cheque);
    void enableCheque(support::Form& form, bool issuedCheque);
    bool pickedFromList(const support::FormControl& cheque) const;

    const std::vector<Category>& categories_;
    MovementWorking& working_;
    bool originalMoneyOut_;
    std::string lastCheque_{};
    int lastChequeItem_ = -1;
};

// The cheque field's digits rule on one edit: the text without its first character that is
// not a digit, and where that character stood; nullopt when the text is all digits.
struct ChequeCorrection {
    std::string text;
    int removedAt = 0;
};
std::optional<ChequeCorrection> withoutFirstNonDigit(const std::string& text);

// Where the caret stands after an edit turned `before` into `after`, in characters: past the
// characters typed or where the deleted ones were. A character typed next to one like it counts
// as typed after it.
int caretAfterEdit(const std::string& before, const std::string& after);

}  // namespace zup::movements
