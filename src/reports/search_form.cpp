#include "reports/search_form.h"

#include "movements/categories.h"
#include "reports/search_print.h"
#include "support/forms/form.h"
#include "support/forms/form_presenter.h"
#include "support/user_port.h"

namespace zup::reports {

namespace {

using support::ControlKind;
using support::ControlTemplate;

ControlTemplate label(const char* caption, int x, int y, int width) {
    return {.kind = ControlKind::Label, .caption = caption, .rect = {x, y, width, 9}};
}

ControlTemplate dateField(int id, int x, int y, const char* variable) {
    return {.id = id,
            .kind = ControlKind::DateField,
            .rect = {x, y, 45, 13},
            .variable = variable,
            .picture = "99/99/9999"};
}

support::FormTemplate buildSearchForm() {
    return {
        .name = "RICERCA",
        .caption = "Ricerca movimenti",
        .width = 205,
        .height = 120,
        .controls =
            {
                label("Data:", 10, 11, 28),
                label("dal", 40, 11, 13),
                dateField(kDateFromField, 55, 10, "dDal"),
                label("al", 105, 11, 9),
                dateField(kDateToField, 115, 10, "dAl"),
                label("Valuta:", 10, 31, 28),
                label("dal", 40, 31, 13),
                dateField(kValueFromField, 55, 30, "dValDal"),
                label("al", 105, 31, 9),
                dateField(kValueToField, 115, 30, "dValAl"),
                label("Causale:", 10, 51, 28),
                {.id = kCategoryListField,
                 .kind = ControlKind::DropDownList,
                 .rect = {40, 50, 155, 100},
                 .variable = "cCausale"},
                label("Note:", 10, 71, 28),
                {.id = kNoteTextField,
                 .kind = ControlKind::TextField,
                 .rect = {40, 70, 155, 13},
                 .variable = "cNote",
                 .length = 40},
                {.id = support::kConfirmButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Conferma",
                 .rect = {10, 100, 40, 14},
                 .defaultButton = true},
                {.id = support::kCancelButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Annulla",
                 .rect = {55, 100, 40, 14}},
            },
    };
}

// The category list starts with nothing chosen, a blank entry; once a category is chosen there
// is no going back to none, so the blank entry goes.
class CriteriaPresenter : public support::FormPresenter {
  public:
    void onChange(support::Form& form, support::FormControl& control) override {
        if (control.id() == kCategoryListField) form.display(control);
    }
};

class ResultPresenter : public support::FormPresenter {
  public:
    explicit ResultPresenter(const SearchResult& result) : result_(result) {}

    void onButton(support::Form&, int id) override {
        if (id == kResultPrintButton) printSearchResult(result_);
    }

  private:
    const SearchResult& result_;
};

void showResult(const SearchResult& result) {
    support::Form form(searchResultForm(result.count));
    form.setValue(kResultTextField, result.text);
    ResultPresenter presenter(result);
    support::userPort().runForm(form, presenter);
}

// The criteria as the form holds them.
SearchCriteria criteriaOf(const support::Form& form) {
    return {.from = form.date(kDateFromField),
            .to = form.date(kDateToField),
            .valueFrom = form.date(kValueFromField),
            .valueTo = form.date(kValueToField),
            .category = form.text(kCategoryListField),
            .note = form.text(kNoteTextField)};
}

}  // namespace

const support::FormTemplate& searchForm() {
    static const support::FormTemplate form = buildSearchForm();
    return form;
}

support::FormTemplate searchResultForm(std::size_t count) {
    return {
        .name = "RICERCA2",
        .caption = "Ricerca movimenti [" + std::to_string(count) + "]",
        .width = 515,
        .height = 345,
        .entry = false,
        .controls =
            {
                {.id = kResultTextField,
                 .kind = ControlKind::MultiLineText,
                 .rect = {10, 10, 495, 310},
                 .variable = "cTesto",
                 .readOnly = true,
                 .font = {.family = "Courier New", .points = 12}},
                {.id = support::kConfirmButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Chiudi",
                 .rect = {10, 325, 40, 14},
                 .defaultButton = true},
                {.id = kResultPrintButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Stampa",
                 .rect = {55, 325, 40, 14}},
            },
    };
}

void RICERCA(support::WorkArea& area, const std::string& basePath, support::DrawnWindow* window) {
    support::Form form(searchForm());
    std::vector<std::string> names;
    for (const movements::Category& category : movements::ACAUSALI().rows)
        names.push_back(category.name);
    form.setItems(kCategoryListField, std::move(names));
    CriteriaPresenter presenter;
    if (support::userPort().runForm(form, presenter) != 1) return;
    RICERCA2(area, basePath, criteriaOf(form), window);
}

void RICERCA2(support::WorkArea& area, const std::string& basePath, const SearchCriteria& criteria,
              support::DrawnWindow* window) {
    if (const auto result = searchMovements(area, basePath, criteria, window)) showResult(*result);
}

}  // namespace zup::reports
