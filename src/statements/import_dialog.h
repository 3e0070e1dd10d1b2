#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "statements/import_command.h"

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace zup::statements {

// "Importa movimenti": every row of the statement with its status and reason, a box to choose
// it and its category (both change the plan), the totals of the chosen rows and the balance
// the account would have. "Regola..." makes a rule of the account from the row under the cursor
// (kept at once, and applied to the rows it fits). "Importa" accepts; "Annulla", Esc and the
// close box write no movement.
class ImportDialog : public QDialog {
    Q_OBJECT

  public:
    // `keepRule` stores a new rule in the account; false when it could not.
    using RuleKeeper = std::function<bool(const CategoryRule&)>;
    ImportDialog(ImportPlan& plan, support::Amount balanceBefore, RuleKeeper keepRule,
                 QWidget* parent = nullptr);

    // The rule the row would make, with the text the user typed.
    CategoryRule ruleFrom(int row, const QString& text) const;
    // Keeps the rule and gives its category to the rows it fits.
    void addRule(const CategoryRule& rule);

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
    void makeRule();
    void showCategories();
    void changed(QTableWidgetItem* item);
    void showTotals();

    ImportPlan& plan_;
    support::Amount balanceBefore_;
    RuleKeeper keepRule_;
    QTableWidget* table_ = nullptr;
    QLabel* totals_ = nullptr;
};

// The review through that dialog, over `parent`.
class DialogReview : public ImportReview {
  public:
    DialogReview(std::string basePath, QWidget* parent)
        : basePath_(std::move(basePath)), parent_(parent) {}
    bool confirm(ImportPlan& plan, support::Amount balanceBefore) override;
    std::optional<ColumnMapping> mapColumns(const CellGrid& grid) override;

  private:
    std::string basePath_;
    QWidget* parent_;
};

}  // namespace zup::statements
