#pragma once

#include <QDialog>
#include <functional>

#include "statements/reconcile_command.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace zup::statements {

// "Riconcilia con estratto conto": the rows matched, those on the statement only, the
// movements of its days in the books only and the value dates that differ, one tab each; the
// bank's closing balance (a field to type it when the file has none), the book balance at the
// statement's last day and the difference. "Aggiungi" sends the rows on the statement only to
// the import review, "Conferma" stores the reconciliation once agreed to over the dialog;
// "Chiudi", Esc and the close box leave everything as it was.
class ReconcileDialog : public QDialog {
    Q_OBJECT

  public:
    explicit ReconcileDialog(Reconciliation& reconciliation, QWidget* parent = nullptr);

    ReconcileReview::Choice choice() const { return choice_; }

    QTabWidget* tabs() const { return tabs_; }
    // Null when the file states the bank's balance.
    QLineEdit* bankBalanceField() const { return bankField_; }
    QLabel* difference() const { return difference_; }
    QPushButton* addButton() const { return addButton_; }
    QPushButton* confirmButton() const { return confirmButton_; }

  private:
    QWidget* balances();
    void addTab(QTableWidget* table, const char* title, std::size_t count);
    void typed(const QString& text);
    void showDifference();
    void choose(ReconcileReview::Choice choice);

    Reconciliation& reconciliation_;
    ReconcileReview::Choice choice_ = ReconcileReview::Choice::Close;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* bankField_ = nullptr;
    QLabel* difference_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
};

// The review through that dialog, over `parent`; `beforeShow` runs each time it comes up, so
// that the account's window shows the rows just added behind it.
class DialogReconcileReview : public ReconcileReview {
  public:
    DialogReconcileReview(QWidget* parent, std::function<void()> beforeShow)
        : parent_(parent), beforeShow_(std::move(beforeShow)) {}
    Choice show(Reconciliation& reconciliation) override;

  private:
    QWidget* parent_;
    std::function<void()> beforeShow_;
};

}  // namespace zup::statements
