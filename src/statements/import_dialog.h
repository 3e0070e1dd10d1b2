#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "statements/import_command.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace zup::statements {

// "Importa movimenti": every row of the statement with its status and reason (the discarded
// ones too, with what the file says of them), a box to choose it and its category (both change
// the plan), the totals of the chosen rows and the balance the account would have; above the
// table, the statement's currency when it is not euro and the warning that the file is another
// account's. The category changes with a double click, F2 or Enter; a category of the other side
// than the row's money is marked, and said once. "Regola..." makes a rule of the account from the
// row under the cursor in its own form (kept at once, and applied to the rows it fits);
// "Tracciati..." shows the column mappings the account keeps. "Importa" accepts; "Annulla", Esc
// and the close box write no movement, after asking when the user changed something.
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
    // Chooses every row that may be written but was not imported before, or none.
    void chooseAll(bool chosen);
    // Shows "Tracciati...", which runs `show`.
    void offerMappings(std::function<void()> show);

    void reject() override;

    QTableWidget* table() const { return table_; }
    QLabel* totals() const { return totals_; }
    // The statement's currency and the other account's warning; hidden when there is none.
    QLabel* notice() const { return notice_; }
    QPushButton* ruleButton() const { return ruleButton_; }
    QPushButton* mappingsButton() const { return mappingsButton_; }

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

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fill();
    void fillRow(int r);
    void showNotice();
    void makeRule();
    void showCategories();
    void markSide(int r);
    void changed(QTableWidgetItem* item);
    void showTotals();

    ImportPlan& plan_;
    support::Amount balanceBefore_;
    RuleKeeper keepRule_;
    QTableWidget* table_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* totals_ = nullptr;
    QPushButton* ruleButton_ = nullptr;
    QPushButton* mappingsButton_ = nullptr;
    std::function<void()> showMappings_;
    bool modified_ = false;
    bool sideSaid_ = false;  // the category of the other side was said once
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
