/*
 * Shows an account's rules in a list and turns each button press into a call to one of two
 * functions the caller supplies, which change the account and return its rules afterwards. The
 * dialog never edits rules_ itself: it replaces rules_ with whatever those functions return and
 * redraws the list with show, which also picks the current row and, through updateButtons, which
 * buttons apply. When a function returns nothing, the list and the current row stay as they were.
 * REGOLE reads the rules, binds the two functions to the account's path and runs the dialog
 * modally.
 */
#include "statements/rules_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "movements/categories.h"
#include "statements/rule_dialog.h"
#include "statements/rule_editing.h"
#include "statements/statement_import.h"
#include "support/message_service.h"

namespace zup::statements {

RulesDialog::RulesDialog(std::vector<CategoryRule> rules, QStringList categories,
                         RuleChanger changer, RulePutter putter, QWidget* parent)
    : QDialog(parent),
      rules_(std::move(rules)),
      categories_(std::move(categories)),
      change_(std::move(changer)),
      put_(std::move(putter)) {
    setWindowTitle("Regole di importazione");
    auto* heading = new QLabel(
        "Le regole del conto danno la causale alle righe degli estratti conto importati: vale "
        "la prima che si applica.",
        this);
    heading->setWordWrap(true);
    list_ = new QListWidget(this);
    add_ = new QPushButton("&Nuova...", this);
    edit_ = new QPushButton("&Modifica...", this);
    up_ = new QPushButton("&Su", this);
    down_ = new QPushButton("&Giù", this);
    delete_ = new QPushButton("&Elimina...", this);
    auto* close = new QPushButton("&Chiudi", this);
    // With auto-default off on these buttons, only Chiudi acts as the dialog's default button.
    for (QPushButton* button : {add_, edit_, up_, down_, delete_})
        button->setAutoDefault(false);
    close->setDefault(true);
    connect(add_, &QPushButton::clicked, this, &RulesDialog::addRule);
    connect(edit_, &QPushButton::clicked, this, &RulesDialog::editCurrent);
    connect(list_, &QListWidget::itemActivated, this, &RulesDialog::editCurrent);
    connect(up_, &QPushButton::clicked, this, [this] { change(list_->currentRow(), -1); });
    connect(down_, &QPushButton::clicked, this, [this] { change(list_->currentRow(), 1); });
    connect(delete_, &QPushButton::clicked, this, &RulesDialog::deleteCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::currentRowChanged, this, &RulesDialog::updateButtons);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add_, edit_, up_, down_, delete_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* body = new QHBoxLayout;
    body->addWidget(list_, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(body, 1);
    show(0);
    resize(720, 380);
}

void RulesDialog::show(int current) {
    list_->clear();
    for (std::size_t i = 0; i < rules_.size(); ++i)
        list_->addItem(
            QString("%1. %2").arg(i + 1).arg(QString::fromStdString(ruleText(rules_[i]))));
    if (rules_.empty()) list_->addItem("(il conto non ha regole)");
    list_->setEnabled(!rules_.empty());
    // With no rules, the single placeholder item is never current; otherwise the row is clamped
    // into the list, so after the last of three rules (row 2) is deleted, show(2) selects row 1.
    list_->setCurrentRow(rules_.empty() ? -1 : std::clamp(current, 0, list_->count() - 1));
    updateButtons();
}

void RulesDialog::change(int row, int move) {
    // currentRow is -1 when nothing is chosen, and change is public, so a row outside rules_ is
    // dropped before it reaches the changer.
    if (row < 0 || static_cast<std::size_t>(row) >= rules_.size()) return;
    const auto changed = change_(static_cast<std::size_t>(row), move);
    if (!changed) return;
    rules_ = *changed;
    // row + move follows the moved rule to its new place; a deletion (move 0) keeps the same row,
    // which show clamps.
    show(row + move);
}

void RulesDialog::deleteCurrent() {
    const int row = list_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= rules_.size()) return;
    if (support::POPMSG("Confermi la cancellazione della regola?", support::MessageKind::YesNo))
        change(row, 0);
}

void RulesDialog::addRule() {
    RuleDialog form(CategoryRule{}, categories_, this);
    if (form.exec() == QDialog::Accepted) put(std::nullopt, form.rule());
}

void RulesDialog::editCurrent() {
    const int row = list_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= rules_.size()) return;
    RuleDialog form(rules_[static_cast<std::size_t>(row)], categories_, this);
    if (form.exec() == QDialog::Accepted) put(static_cast<std::size_t>(row), form.rule());
}

void RulesDialog::put(std::optional<std::size_t> index, const CategoryRule& rule) {
    const auto changed = put_(index, rule);
    if (!changed) return;
    rules_ = *changed;
    // An edited rule stays selected at its index; an appended one is the last row.
    show(index ? static_cast<int>(*index) : static_cast<int>(rules_.size()) - 1);
}

void RulesDialog::updateButtons() {
    const int row = list_->currentRow();
    // With no rules the current row is -1, so only Nuova and Chiudi stay enabled.
    const bool chosen = row >= 0 && static_cast<std::size_t>(row) < rules_.size();
    edit_->setEnabled(chosen);
    up_->setEnabled(chosen && row > 0);
    down_->setEnabled(chosen && static_cast<std::size_t>(row) + 1 < rules_.size());
    delete_->setEnabled(chosen);
}

void REGOLE(const std::string& basePath, QWidget* parent) {
    const auto rules = accountRules(basePath);
    // A settings file that cannot be read ends the command here, and the user has already been
    // told.
    if (!rules) return;
    RulesDialog dialog(
        *rules, categoryNames(movements::ACAUSALI().rows),
        [&basePath](std::size_t index, int move) {
            // Following RuleChanger, a move of 0 means deletion; any other value goes to
            // moveAccountRule as the step.
            return move == 0 ? deleteAccountRule(basePath, index)
                             : moveAccountRule(basePath, index, move);
        },
        [&basePath](std::optional<std::size_t> index, const CategoryRule& rule) {
            return index ? editAccountRule(basePath, *index, rule)
                         : appendAccountRule(basePath, rule);
        },
        parent);
    dialog.exec();
}

}  // namespace zup::statements
