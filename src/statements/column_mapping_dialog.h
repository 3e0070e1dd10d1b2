#pragma once

#include <QDialog>
#include <vector>

#include "statements/cell_grid.h"
#include "statements/column_mapping.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace zup::statements {

// "Colonne dell'estratto conto": the first rows of a file no bank layout fits, a list over each
// column to say what it holds, the row of the captions ("nessuna": the movements start at the
// first row), the date order and the decimal mark (both as the first rows show them until the
// user changes them). "Avanti" accepts once the columns are enough to read a movement;
// "Annulla" and Esc give up.
class ColumnMappingDialog : public QDialog {
    Q_OBJECT

  public:
    explicit ColumnMappingDialog(const CellGrid& grid, QWidget* parent = nullptr);

    // The mapping the dialog shows now.
    ColumnMapping mapping() const;

    QTableWidget* table() const { return table_; }
    QComboBox* roleList(int column) const { return roles_.at(static_cast<std::size_t>(column)); }
    QSpinBox* headerRow() const { return headerRow_; }
    QComboBox* dateOrder() const { return dateOrder_; }
    QComboBox* decimalMark() const { return decimalMark_; }
    QPushButton* acceptButton() const { return accept_; }
    QLabel* problem() const { return problem_; }

  private:
    std::size_t chosenHeaderRow() const;
    void fill();
    void rolesChanged();
    void showProblem();
    std::vector<ColumnRole> chosenRoles() const;

    const CellGrid grid_;  // the first rows of the file
    QTableWidget* table_ = nullptr;
    std::vector<QComboBox*> roles_;
    QSpinBox* headerRow_ = nullptr;
    QComboBox* dateOrder_ = nullptr;
    QComboBox* decimalMark_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* accept_ = nullptr;
};

// A role as the lists over the columns name it.
QString roleCaption(ColumnRole role);

}  // namespace zup::statements
