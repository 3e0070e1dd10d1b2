#pragma once

#include <QDialog>

#include "statements/import_command.h"

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace zup::statements {

// "Importa movimenti": every row of the statement with its status and reason, a box to choose
// it and its category (both change the plan), the totals of the chosen rows and the balance
// the account would have. "Importa" accepts; "Annulla", Esc and the close box write nothing.
class ImportDialog : public QDialog {
    Q_OBJECT

  public:
    ImportDialog(ImportPlan& plan, support::Amount balanceBefore, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QLabel* totals() const { return totals_; }

    // The table's columns.
    enum Column {
        kChosen,
        kStatus,
        kDate,
        kValueDate,
        kAmount,
        kCategory,
        kNote,
        kReason,
        kColumns
    };

  private:
    void fill();
    void changed(QTableWidgetItem* item);
    void showTotals();

    ImportPlan& plan_;
    support::Amount balanceBefore_;
    QTableWidget* table_ = nullptr;
    QLabel* totals_ = nullptr;
};

// The review through that dialog, over `parent`.
class DialogReview : public ImportReview {
  public:
    explicit DialogReview(QWidget* parent) : parent_(parent) {}
    bool confirm(ImportPlan& plan, support::Amount balanceBefore) override;

  private:
    QWidget* parent_;
};

}  // namespace zup::statements
