#include "reports/totals_form.h"

#include "reports/summary_report.h"
#include "support/forms/form.h"
#include "support/forms/form_presenter.h"
#include "support/storage/error_rule.h"
#include "support/user_port.h"

namespace zup::reports {

namespace {

// The window paints again however the summary ends.
class PaintingHeld {
  public:
    explicit PaintingHeld(const WindowPainting& window) : window_(window) {
        if (window_) window_(true);
    }
    ~PaintingHeld() {
        if (window_) window_(false);
    }
    PaintingHeld(const PaintingHeld&) = delete;
    PaintingHeld& operator=(const PaintingHeld&) = delete;

  private:
    const WindowPainting& window_;
};

class TotalsPresenter : public support::FormPresenter {
  public:
    TotalsPresenter(std::string text, support::WorkArea& area, std::string basePath,
                    const WindowPainting& window)
        : text_(std::move(text)), area_(area), basePath_(std::move(basePath)), window_(window) {}

    // A printout that fails has told the user; the dialog stays usable.
    void onButton(support::Form&, int id) override {
        if (id == kPrintTotalsButton) support::guarded([this] { STAMPA(text_, basePath_); });
        if (id == kPrintSummaryButton) {
            const PaintingHeld held(window_);
            support::guarded([this] { RIEPILOGO(area_, basePath_); });
        }
    }

  private:
    std::string text_;
    support::WorkArea& area_;
    std::string basePath_;
    const WindowPainting& window_;
};

support::FormTemplate buildForm() {
    using support::ControlKind;
    return {
        .name = "TOTALI",
        .caption = "Totali generali",
        .width = 240,
        .height = 115,
        .entry = false,
        .controls =
            {
                {.id = kTotalsText,
                 .kind = ControlKind::MultiLineText,
                 .rect = {10, 10, 220, 80},
                 .variable = "cText",
                 .font = {.family = "Courier", .points = 10}},
                {.id = support::kConfirmButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Chiudi",
                 .rect = {10, 95, 40, 14},
                 .defaultButton = true},
                {.id = kPrintTotalsButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Stampa",
                 .rect = {55, 95, 40, 14}},
                {.id = kPrintSummaryButton,
                 .kind = ControlKind::PushButton,
                 .caption = "Stampa &riepilogo",
                 .rect = {165, 95, 65, 14}},
            },
    };
}

}  // namespace

const support::FormTemplate& totalsForm() {
    static const support::FormTemplate form = buildForm();
    return form;
}

void showTotalsForm(const std::string& text, support::WorkArea& area, const std::string& basePath,
                    const WindowPainting& window) {
    support::Form form(totalsForm());
    form.setValue(kTotalsText, text);
    TotalsPresenter presenter(text, area, basePath, window);
    support::userPort().runForm(form, presenter);
}

}  // namespace zup::reports
