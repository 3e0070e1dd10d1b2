#include "reports/interest_form.h"

#include <optional>

#include "reports/interest_report.h"
#include "reports/interest_text.h"
#include "support/clock.h"
#include "support/forms/close_check.h"
#include "support/forms/form.h"
#include "support/forms/form_presenter.h"
#include "support/message_service.h"
#include "support/storage/error_rule.h"
#include "support/user_port.h"

namespace zup::reports {

namespace {

using support::ControlKind;
using support::ControlTemplate;

ControlTemplate label(const char* caption, int x, int y, int width) {
    return {.kind = ControlKind::Label, .caption = caption, .rect = {x, y, width, 9}};
}

ControlTemplate dateField(int id, int x, const char* variable) {
    return {.id = id,
            .kind = ControlKind::DateField,
            .rect = {x, 10, 48, 13},
            .variable = variable,
            .picture = "99/99/9999"};
}

ControlTemplate rateField(int id, int x, const char* variable) {
    return {.id = id,
            .kind = ControlKind::TextField,
            .rect = {x, 28, 35, 13},
            .variable = variable,
            .length = 8};
}

ControlTemplate button(int id, const char* caption, int x, int y) {
    return {.id = id, .kind = ControlKind::PushButton, .caption = caption, .rect = {x, y, 40, 14}};
}

support::FormTemplate buildForm() {
    return {
        .name = "SCALARE",
        .caption = "Scalare e interessi",
        .width = 320,
        .height = 262,
        .entry = false,
        .controls =
            {
                label("Valuta dal", 10, 11, 48),
                dateField(kInterestFromField, 60, "dDal"),
                label("al", 115, 11, 10),
                dateField(kInterestToField, 128, "dAl"),
                label("Tasso avere %", 10, 29, 48),
                rateField(kInterestCreditField, 60, "cAvere"),
                label("Tasso dare %", 115, 29, 48),
                rateField(kInterestDebitField, 165, "cDare"),
                button(kInterestCalculateButton, "C&alcola", 270, 27),
                label(kInterestConventions[0], 10, 48, 300),
                label(kInterestConventions[1], 10, 57, 300),
                {.id = kInterestText,
                 .kind = ControlKind::MultiLineText,
                 .rect = {10, 70, 300, 165},
                 .variable = "cTesto",
                 .readOnly = true,
                 .font = {.family = "Courier New", .points = 9}},
                {.id = support::kConfirmButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Chiudi",
                 .rect = {10, 242, 40, 14},
                 .defaultButton = true},
                button(kInterestPrintButton, "&Stampa", 55, 242),
            },
    };
}

class InterestPresenter : public support::FormPresenter {
  public:
    InterestPresenter(support::WorkArea& area, std::string basePath, support::DrawnWindow* window)
        : area_(area), basePath_(std::move(basePath)), window_(window) {}

    void onInit(support::Form& form) override { show(form, false); }

    void onButton(support::Form& form, int id) override {
        if (id == kInterestCalculateButton || id == kInterestPrintButton)
            show(form, id == kInterestPrintButton);
    }

  private:
    // A refusal or a failed reading has told the user; the dialog stays open either way. What
    // is printed is always what the dialog shows.
    void show(support::Form& form, bool print) {
        support::guarded([&] {
            if (!datesExist(form)) return;
            const auto text = statementText(form);
            if (!text) return;
            form.setValue(kInterestText, *text);
            form.display(form.control(kInterestText));
            if (print) printInterestStatement(*text, basePath_);
        });
    }

    // A day that does not exist is refused as every dialog refuses it, with the focus left on
    // its field; the statement of the last good period must not stand for the new one.
    static bool datesExist(support::Form& form) {
        if (support::FormControl* focused = form.focused()) focused->owner->commit(*focused);
        return support::checkFields(form);
    }

    std::optional<std::string> statementText(const support::Form& form) {
        const auto request = requestOf(form);
        if (!request) return std::nullopt;
        const support::DrawingSuspended held(window_);
        const auto statement =
            readInterestStatement(area_, basePath_, request->period, request->rates);
        if (!statement) return std::nullopt;
        return interestText(*statement);
    }

    struct Request {
        InterestPeriod period;
        InterestRates rates;
    };

    static std::optional<Request> requestOf(const support::Form& form) {
        Request request{{form.date(kInterestFromField), form.date(kInterestToField)}, {}};
        if (const auto refusal = periodRefusal(request.period)) return refuse(*refusal);
        const std::string credit = form.text(kInterestCreditField);
        const std::string debit = form.text(kInterestDebitField);
        const auto creditRate = InterestRate::fromText(credit);
        if (!creditRate) return refuse(rateRefusal(credit));
        const auto debitRate = InterestRate::fromText(debit);
        if (!debitRate) return refuse(rateRefusal(debit));
        request.rates = {*creditRate, *debitRate};
        return request;
    }

    static std::optional<Request> refuse(const std::string& message) {
        support::POPMSG(message, support::MessageKind::Info);
        return std::nullopt;
    }

    support::WorkArea& area_;
    std::string basePath_;
    support::DrawnWindow* window_;
};

}  // namespace

const support::FormTemplate& interestForm() {
    static const support::FormTemplate form = buildForm();
    return form;
}

void SCALARE(support::WorkArea& area, const std::string& basePath, support::DrawnWindow* window) {
    support::Form form(interestForm());
    const support::Date today = support::today();
    form.setValue(kInterestFromField, *support::Date::fromYmd(today.year(), 1, 1));
    form.setValue(kInterestToField, today);
    form.setValue(kInterestCreditField, std::string("0"));
    form.setValue(kInterestDebitField, std::string("0"));
    InterestPresenter presenter(area, basePath, window);
    support::userPort().runForm(form, presenter);
}

}  // namespace zup::reports
