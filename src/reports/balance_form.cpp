#include "reports/balance_form.h"

#include "reports/balance_sheet.h"
#include "support/forms/form.h"
#include "support/forms/form_presenter.h"
#include "support/user_port.h"

namespace zup::reports {

namespace {

class BalancePresenter : public support::FormPresenter {
  public:
    BalancePresenter(support::Amount balance, std::string basePath)
        : balance_(balance), basePath_(std::move(basePath)) {}

    void onButton(support::Form&, int id) override {
        if (id == kPrintButton) printBalanceSheet(balance_, basePath_);
    }

  private:
    support::Amount balance_;
    std::string basePath_;
};

support::FormTemplate buildForm() {
    using support::ControlKind;
    return {
        .name = "SALDO",
        .caption = "Saldo movimenti",
        .width = 115,
        .height = 60,
        .entry = false,
        .controls =
            {
                {.kind = ControlKind::Label, .caption = "Saldo attuale:", .rect = {10, 11, 40, 10}},
                {.id = kBalanceField,
                 .kind = ControlKind::NumberField,
                 .rect = {50, 10, 55, 13},
                 .variable = "nSaldo",
                 .picture = "@E 9,999,999.99",
                 .allowMinus = true,
                 .readOnly = true,
                 .alignment = support::Alignment::Right},
                {.id = support::kConfirmButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Chiudi",
                 .rect = {10, 40, 40, 14},
                 .defaultButton = true},
                {.id = kPrintButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Stampa",
                 .rect = {55, 40, 40, 14}},
            },
    };
}

}  // namespace

const support::FormTemplate& balanceForm() {
    static const support::FormTemplate form = buildForm();
    return form;
}

void showBalanceForm(support::Amount balance, const std::string& basePath) {
    support::Form form(balanceForm());
    form.setValue(kBalanceField, support::Numeric(balance));
    BalancePresenter presenter(balance, basePath);
    support::userPort().runForm(form, presenter);
}

}  // namespace zup::reports
