#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "statements/category_rules.h"

class QListWidget;
class QPushButton;

namespace zup::statements {

// "Regole di importazione": the account's rules in the order they apply, one to choose; "Su"
// and "Giù" move it one place, "Elimina" takes it out after asking. Each change is kept in the
// account at once; the list shows the rules as the account then has them.
class RulesDialog : public QDialog {
    Q_OBJECT

  public:
    // The rules after a change (the rule's index and -1 up, +1 down or 0 deleted); nothing when
    // it could not be kept, the user having been told.
    using RuleChanger =
        std::function<std::optional<std::vector<CategoryRule>>(std::size_t index, int move)>;
    RulesDialog(std::vector<CategoryRule> rules, RuleChanger changer, QWidget* parent = nullptr);

    // Changes the rule at `row` without asking.
    void change(int row, int move);

    QListWidget* list() const { return list_; }

  private:
    void show(int current);
    void deleteCurrent();
    void updateButtons();

    std::vector<CategoryRule> rules_;
    RuleChanger change_;
    QListWidget* list_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* delete_ = nullptr;
};

// "Regole di importazione..." for the account at `basePath`.
void REGOLE(const std::string& basePath, QWidget* parent);

}  // namespace zup::statements
