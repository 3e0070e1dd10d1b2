#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "statements/category_rules.h"

class QListWidget;
class QPushButton;

namespace zup::statements {

// "Regole di importazione": the account's rules in the order they apply, one to choose; "Nuova"
// and "Modifica" (or a double click, or Enter) open the rule's own form, "Su" and "Giù" move it
// one place, "Elimina" takes it out after asking. Each change is kept in the account at once;
// the list shows the rules as the account then has them.
class RulesDialog : public QDialog {
    Q_OBJECT

  public:
    // The rules after a change (the rule's index and -1 up, +1 down or 0 deleted); nothing when
    // it could not be kept, the user having been told.
    using RuleChanger =
        std::function<std::optional<std::vector<CategoryRule>>(std::size_t index, int move)>;
    // The rules after `rule` took the place of the one at `index`, or was added after the others
    // (no index); nothing as above.
    using RulePutter = std::function<std::optional<std::vector<CategoryRule>>(
        std::optional<std::size_t> index, const CategoryRule& rule)>;
    RulesDialog(std::vector<CategoryRule> rules, QStringList categories, RuleChanger changer,
                RulePutter putter, QWidget* parent = nullptr);

    // Changes the rule at `row` without asking.
    void change(int row, int move);

    QListWidget* list() const { return list_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* editButton() const { return edit_; }

  private:
    void show(int current);
    void deleteCurrent();
    void addRule();
    void editCurrent();
    void put(std::optional<std::size_t> index, const CategoryRule& rule);
    void updateButtons();

    std::vector<CategoryRule> rules_;
    QStringList categories_;
    RuleChanger change_;
    RulePutter put_;
    QListWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* delete_ = nullptr;
};

// "Regole di importazione..." for the account at `basePath`.
void REGOLE(const std::string& basePath, QWidget* parent);

}  // namespace zup::statements
