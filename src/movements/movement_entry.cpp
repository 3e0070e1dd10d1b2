#include "movements/movement_entry.h"

#include <cassert>

#include "movements/categories.h"
#include "movements/cheque_books.h"
#include "movements/movement_form.h"
#include "movements/notes_history.h"
#include "movements/value_date.h"
#include "statements/reconciled_state.h"
#include "support/clock.h"
#include "support/forms/field_format.h"
#include "support/forms/form.h"
#include "support/message_service.h"
#include "support/storage/drive_checks.h"
#include "support/storage/error_rule.h"
#include "support/storage/scoped_lock.h"
#include "support/storage/table_access.h"
#include "support/text.h"
#include "support/text_codec.h"
#include "support/user_port.h"

namespace zup::movements {

namespace {

using support::Form;

std::string fieldText(const support::RecordView& record, const char* field) {
    return support::cp1252ToUtf8(support::trimRight(record.text(field)));
}

// The values a new movement starts from: today, and the first category's.
void startNew(Form& form, MovementWorking& working, const Category& first) {
    const support::Date today = support::today();
    working.moneyOut = !isMoneyIn(first.direction);
    form.setValue(kDateField, today);
    form.setValue(kAmountField, support::Numeric::scaled(0, 2));
    form.setValue(kValueDateField, VALUTA(today, first.offset));
    form.setValue(kCategoryField, std::string(support::trimRight(first.name)));
}

void startFromRecord(Form& form, MovementWorking& working, const support::RecordView& record) {
    const support::Amount amount = record.amount("IMPORTO");
    working.moneyOut = amount.isNegative();
    form.setValue(kDateField, record.date("DATA"));
    form.setValue(kAmountField, support::Numeric::scaled(amount.abs().cents(), 2));
    form.setValue(kValueDateField, record.date("VALUTA"));
    form.setValue(kCategoryField, fieldText(record, "CAUSALE"));
    form.setValue(kChequeField, fieldText(record, "ASSEGNO"));
    form.setValue(kNoteField, fieldText(record, "NOTE"));
}

std::vector<std::string> categoryNames(const std::vector<Category>& categories) {
    std::vector<std::string> names;
    for (const Category& c : categories)
        names.emplace_back(support::trimRight(c.name));
    return names;
}

// The form with its lists filled again each time, until it is abandoned or confirmed with the
// drive fit for writing.
bool confirmed(Form& form, MovementPresenter& presenter, const std::string& basePath,
               const std::vector<Category>& categories, NotesHistory* notes) {
    const std::string drive = support::driveOf(basePath);
    for (;;) {
        form.setItems(kCategoryField, categoryNames(categories));
        form.setItems(kChequeField, ALIBRETTI(basePath));
        if (notes) form.setItems(kNoteField, support::ComboItems(notes->notes()));
        if (support::userPort().runForm(form, presenter) != 1) return false;
        if (!support::ISPROTECTED(drive) && !support::ISFULL(drive)) return true;
    }
}

void store(support::WorkArea& area, const Form& form, bool moneyOut, support::Date date,
           support::Date valueDate) {
    const support::Amount typed =
        support::Amount::fromCents(form.number(kAmountField).roundedUnits(2));
    area.setDate("DATA", date);
    area.setAmount("IMPORTO", moneyOut ? -typed : typed);
    area.setDate("VALUTA", valueDate);
    area.setText("CAUSALE", support::utf8ToCp1252(form.text(kCategoryField)));
    area.setText("ASSEGNO", support::utf8ToCp1252(form.text(kChequeField)));
    area.setText("NOTE", support::utf8ToCp1252(form.text(kNoteField)));
}

void storeAndCommit(support::WorkArea& area, const Form& form, bool moneyOut, support::Date date,
                    support::Date valueDate) {
    support::underErrorRule([&] {
        store(area, form, moneyOut, date, valueDate);
        area.commit();
        area.goTo(area.recno());
    });
}

void write(support::WorkArea& area, bool newMovement, const Form& form,
           const MovementWorking& working, const std::vector<Category>& categories) {
    if (!newMovement) {
        storeAndCommit(area, form, working.moneyOut, form.date(kDateField),
                       form.date(kValueDateField));
        return;
    }
    assert(working.chosen < categories.size());
    const support::ScopedLock appended(area, support::ScopedLock::Taking::Append);
    const MovementDates corrected = newMovementDates(
        form.date(kDateField), form.date(kValueDateField), categories[working.chosen].offset);
    storeAndCommit(area, form, working.moneyOut, corrected.operationDate, corrected.valueDate);
}

}  // namespace

bool MOVIMENTO(support::WorkArea& area, bool newMovement, const std::string& basePath) {
    NotesHistory notes(area);
    return MOVIMENTO(area, newMovement, basePath, &notes);
}

bool MOVIMENTO(support::WorkArea& area, bool newMovement, const std::string& basePath,
               NotesHistory* notes) {
    const CategoryLists categories = ACAUSALI();
    if (!categories.complete) return false;
    if (!support::ISREADY(support::driveOf(basePath))) return false;
    Form form(movementForm(newMovement));
    MovementWorking working;
    support::Date before;
    if (newMovement) {
        if (categories.rows.empty()) {
            support::POPMSG(kNoCategoriesMessage, support::MessageKind::Info);
            return false;
        }
        startNew(form, working, categories.rows.front());
    } else {
        if (!area.used() || area.eof()) return false;
        startFromRecord(form, working, area.record());
        before = area.record().date("DATA");
    }
    MovementPresenter presenter(categories.rows, working, working.moneyOut);
    if (!confirmed(form, presenter, basePath, categories.rows, notes)) return false;
    // A movement added or changed inside the days reconciled with the bank would leave that
    // check behind.
    if (!statements::mayAlterReconciled(basePath, before, form.date(kDateField),
                                        newMovement ? "l'inserimento" : "la modifica"))
        return false;
    write(area, newMovement, form, working, categories.rows);
    return true;
}

}  // namespace zup::movements
