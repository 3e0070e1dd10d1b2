#include "movements/cheque_register_form.h"

#include "support/forms/form.h"
#include "support/forms/form_presenter.h"
#include "support/user_port.h"

namespace zup::movements {

namespace {

using support::ControlKind;

support::FormTemplate buildForm() {
    return {
        .name = "ASSEGNI",
        .caption = "Assegni emessi",
        .width = 420,
        .height = 265,
        .entry = false,
        .controls =
            {
                {.id = kRegisterTextField,
                 .kind = ControlKind::MultiLineText,
                 .rect = {10, 10, 400, 225},
                 .variable = "cTesto",
                 .readOnly = true,
                 .font = {.family = "Courier New", .pixels = 12}},
                {.id = support::kConfirmButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Chiudi",
                 .rect = {10, 243, 40, 14},
                 .defaultButton = true},
                {.id = kRegisterPrintButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Stampa",
                 .rect = {55, 243, 40, 14}},
            },
    };
}

class RegisterPresenter : public support::FormPresenter {
  public:
    explicit RegisterPresenter(const ChequeRegister& chequeRegister) : register_(chequeRegister) {}

    void onButton(support::Form&, int id) override {
        if (id == kRegisterPrintButton) printChequeRegister(register_);
    }

  private:
    const ChequeRegister& register_;
};

}  // namespace

const support::FormTemplate& chequeRegisterForm() {
    static const support::FormTemplate form = buildForm();
    return form;
}

void ASSEGNI(support::WorkArea& area, const std::string& basePath, support::DrawnWindow* window) {
    const auto chequeRegister = movements::chequeRegister(area, basePath, window);
    if (!chequeRegister) return;
    support::Form form(chequeRegisterForm());
    form.setValue(kRegisterTextField, chequeRegister->text);
    RegisterPresenter presenter(*chequeRegister);
    support::userPort().runForm(form, presenter);
}

}  // namespace zup::movements
