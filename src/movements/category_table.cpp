#include "movements/category_table.h"

#include <cmath>
#include <filesystem>

#include "movements/categories.h"
#include "support/forms/field_format.h"
#include "support/forms/field_rules.h"
#include "support/forms/form.h"
#include "support/message_service.h"
#include "support/number_format.h"
#include "support/program.h"
#include "support/storage/drive_checks.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/storage/scoped_lock.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "support/text.h"
#include "support/text_codec.h"
#include "support/user_port.h"

namespace zup::movements {

namespace {

using support::ControlKind;
using support::Form;

support::FormTemplate buildListForm() {
    using support::Alignment;
    return {
        .name = "CAUSALI",
        .caption = "Causali",
        .width = 230,
        .height = 190,
        .entry = false,
        .controls =
            {
                {.id = kCategoryList,
                 .kind = ControlKind::BrowseList,
                 .rect = {5, 5, 220, 155},
                 .columns = {{"CAUSALE", 208, Alignment::Left},
                             {"VALUTA", 53, Alignment::Right},
                             {" TIPO", support::kRestOfRow, Alignment::Left}}},
                {.id = support::kConfirmButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Chiudi",
                 .rect = {5, 168, 50, 15},
                 .defaultButton = true},
                {.id = kAddCategoryButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Aggiungi",
                 .rect = {60, 168, 50, 15}},
                {.id = kEditCategoryButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Modifica",
                 .rect = {115, 168, 50, 15}},
                {.id = kDeleteCategoryButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Elimina",
                 .rect = {170, 168, 50, 15}},
            },
    };
}

int offsetOf(const support::RecordView& record) {
    return static_cast<int>(std::lround(record.number("VALUTA")));
}

bool hasCurrentRow(int area) {
    return support::area(area).rowOfCurrent().has_value();
}

// The add/edit dialog until it is abandoned, or confirmed with the table's folder fit for
// writing.
bool categoryConfirmed(Form& form, int area) {
    const std::string drive = support::driveOf(support::area(area).tablePath());
    support::FormPresenter presenter;
    for (;;) {
        if (support::userPort().runForm(form, presenter) != 1) return false;
        if (!support::ISPROTECTED(drive) && !support::ISFULL(drive)) return true;
    }
}

void storeCategory(const Form& form, bool adding, int number) {
    support::WorkArea& area = support::area(number);
    using Taking = support::ScopedLock::Taking;
    const support::ScopedLock held(area, adding ? Taking::Append : Taking::Record);
    support::underErrorRule([&] {
        if (!adding) area.setDeleted(false);
        area.setText("CAUSALE", support::utf8ToCp1252(form.text(kCategoryNameField)));
        area.setNumber("VALUTA", static_cast<double>(form.number(kCategoryOffsetField).units()));
        area.setText("TIPO", support::utf8ToCp1252(form.text(kCategoryDirectionField)));
        area.commit();
        area.goTo(area.recno());
    });
}

void CAUSALE(bool adding, int number) {
    support::WorkArea& area = support::area(number);
    const int nameField = area.record().require("CAUSALE");
    Form form(categoryForm(adding, area.fields()[static_cast<std::size_t>(nameField)].width));
    if (adding) {
        form.setValue(kCategoryOffsetField, support::Numeric(0));
        form.setValue(kCategoryDirectionField, std::string("DARE"));
    } else {
        if (!hasCurrentRow(number)) return;
        const support::RecordView record = area.record();
        form.setValue(kCategoryNameField, support::cp1252ToUtf8(record.text("CAUSALE")));
        form.setValue(kCategoryOffsetField, support::Numeric(offsetOf(record)));
        form.setValue(kCategoryDirectionField,
                      std::string(support::trimRight(support::cp1252ToUtf8(record.text("TIPO")))));
    }
    form.control(kCategoryDirectionField).items = {"DARE", "AVERE"};
    if (categoryConfirmed(form, number)) storeCategory(form, adding, number);
}

// Closes the table whatever the dialog ended with, packing it first once it passed its checks
// (a table refused at the open is left as it was found).
class OpenTable {
  public:
    OpenTable() : alias_(support::GETNEWALIAS()) {}
    ~OpenTable() {
        try {
            support::WorkArea* area = support::findArea(alias_);
            if (area && checked_) support::underErrorRule([&] { area->pack(); });
        } catch (const support::AbortSignal&) {
            // Told; the table is closed all the same.
        }
        support::DBCLOSE(alias_);
    }
    OpenTable(const OpenTable&) = delete;
    OpenTable& operator=(const OpenTable&) = delete;
    const std::string& alias() const { return alias_; }
    void check(support::WorkArea& table) {
        checkCategoryTable(table);
        checked_ = true;
    }

  private:
    std::string alias_;
    bool checked_ = false;
};

}  // namespace

const support::FormTemplate& categoriesForm() {
    static const support::FormTemplate form = buildListForm();
    return form;
}

support::FormTemplate categoryForm(bool adding, int nameWidth) {
    using support::Alignment;
    return {
        .name = "CAUSALE",
        .caption = adding ? "Aggiungi" : "Modifica",
        .width = 185,
        .height = 92,
        .confirmAbandon = true,
        .controls =
            {
                {.kind = ControlKind::Label, .caption = "Causale:", .rect = {10, 12, 40, 9}},
                {.id = kCategoryNameField,
                 .kind = ControlKind::TextField,
                 .rect = {55, 10, 120, 13},
                 .variable = "cCausale",
                 .length = nameWidth,
                 .rule = support::notEmpty},
                {.kind = ControlKind::Label, .caption = "Valuta:", .rect = {10, 31, 40, 9}},
                {.id = kCategoryOffsetField,
                 .kind = ControlKind::NumberField,
                 .rect = {55, 29, 30, 13},
                 .variable = "nValuta",
                 .picture = "999",
                 .allowMinus = true,
                 .alignment = Alignment::Right},
                {.kind = ControlKind::Label, .caption = "Tipo:", .rect = {10, 50, 40, 9}},
                {.id = kCategoryDirectionField,
                 .kind = ControlKind::DropDownList,
                 .rect = {55, 48, 60, 40},
                 .variable = "cTipo"},
                {.id = support::kConfirmButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Conferma",
                 .rect = {10, 70, 50, 15},
                 .defaultButton = true},
                {.id = support::kCancelButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Annulla",
                 .rect = {65, 70, 50, 15}},
            },
    };
}

int CategoryRows::rowCount() const {
    const support::WorkArea& area = support::area(area_);
    return area.used() ? static_cast<int>(area.keyCount()) : 0;
}

std::string CategoryRows::cellText(int row, int column) const {
    support::WorkArea& area = support::area(area_);
    const bool atEnd = area.eof();
    const std::uint32_t current = area.recno();
    area.goTo(area.recnoAtRow(static_cast<std::size_t>(row)));
    const support::RecordView record = area.record();
    std::string text;
    if (column == 0) text = support::cp1252ToUtf8(support::trimRight(record.text("CAUSALE")));
    if (column == 1) text = support::NSTR(support::Numeric(offsetOf(record)), 3);
    if (column == 2) text = ' ' + support::cp1252ToUtf8(record.text("TIPO"));
    if (atEnd)
        area.goTo(area.lastRec() + 1);
    else
        area.goTo(current);
    return text;
}

void CategoriesPresenter::onInit(Form& form) {
    form.setBrowseSource(kCategoryList, &rows_);
    redrawList(form);
}

void CategoriesPresenter::onButton(Form& form, int id) {
    if (id == kAddCategoryButton) CAUSALE(true, area_);
    if (id == kEditCategoryButton) CAUSALE(false, area_);
    if (id == kDeleteCategoryButton) support::DELREC(support::area(area_));
    if (id >= kAddCategoryButton && id <= kDeleteCategoryButton) redrawList(form);
}

void CategoriesPresenter::onActivate(Form& form, support::FormControl&) {
    if (!hasCurrentRow(area_)) return;
    CAUSALE(false, area_);
    redrawList(form);
}

void CategoriesPresenter::onRowChanged(Form&, support::FormControl& browse) {
    support::WorkArea& area = support::area(area_);
    if (browse.current >= 0 && browse.current < rows_.rowCount())
        area.goTo(area.recnoAtRow(static_cast<std::size_t>(browse.current)));
}

std::optional<int> CategoriesPresenter::onTypeAhead(Form&, support::FormControl&,
                                                    char32_t character) {
    if (character < 32 || character > 126) return std::nullopt;
    support::KEYLOCATE(support::area(area_), *this, static_cast<int>(character), "CAUSALE");
    const auto row = support::area(area_).rowOfCurrent();
    if (!row) return std::nullopt;
    return static_cast<int>(*row);
}

void CategoriesPresenter::redrawList(Form& form) {
    form.reloadRows(kCategoryList);
    const auto row = support::area(area_).rowOfCurrent();
    form.setCurrentRow(kCategoryList, row ? static_cast<int>(*row) : -1);
    form.setEnabled(form.control(kEditCategoryButton), row.has_value());
    form.setEnabled(form.control(kDeleteCategoryButton), row.has_value());
}

void CAUSALI() {
    const std::string& file = support::categoryTableFile();
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored) && support::NETUSED(file)) {
        support::POPMSG(kCategoriesInUseMessage, support::MessageKind::Info);
        return;
    }
    const support::AreaSelection keep;
    OpenTable open;
    support::WorkArea& table = support::DBOPEN(true, file, open.alias());
    open.check(table);
    support::ORDCONDSET(table, {.conditionText = "!DELETED()"});
    support::ORDBUILD(table, support::sessionFolder() + support::GETNEWFNAME(), "", ".T.");
    table.goTop();
    Form form(categoriesForm());
    CategoriesPresenter presenter(table.number());
    support::userPort().runForm(form, presenter);
}

}  // namespace zup::movements
