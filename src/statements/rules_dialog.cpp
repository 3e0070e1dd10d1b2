#include "statements/rules_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "statements/statement_import.h"
#include "support/message_service.h"

namespace zup::statements {

RulesDialog::RulesDialog(std::vector<CategoryRule> rules, RuleChanger changer, QWidget* parent)
    : QDialog(parent), rules_(std::move(rules)), change_(std::move(changer)) {
    setWindowTitle("Regole di importazione");
    auto* heading = new QLabel(
        "Le regole del conto danno la causale alle righe degli estratti conto importati: vale "
        "la prima che si applica. Le nuove regole si creano dalla finestra dell'importazione.",
        this);
    heading->setWordWrap(true);
    list_ = new QListWidget(this);
    up_ = new QPushButton("&Su", this);
    down_ = new QPushButton("&Giù", this);
    delete_ = new QPushButton("&Elimina...", this);
    auto* close = new QPushButton("&Chiudi", this);
    close->setDefault(true);
    connect(up_, &QPushButton::clicked, this, [this] { change(list_->currentRow(), -1); });
    connect(down_, &QPushButton::clicked, this, [this] { change(list_->currentRow(), 1); });
    connect(delete_, &QPushButton::clicked, this, &RulesDialog::deleteCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::currentRowChanged, this, &RulesDialog::updateButtons);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {up_, down_, delete_})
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
    list_->setCurrentRow(rules_.empty() ? -1 : std::clamp(current, 0, list_->count() - 1));
    updateButtons();
}

void RulesDialog::change(int row, int move) {
    if (row < 0 || static_cast<std::size_t>(row) >= rules_.size()) return;
    const auto changed = change_(static_cast<std::size_t>(row), move);
    if (!changed) return;
    rules_ = *changed;
    show(row + move);
}

void RulesDialog::deleteCurrent() {
    const int row = list_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= rules_.size()) return;
    if (support::POPMSG("Confermi la cancellazione della regola?", support::MessageKind::YesNo))
        change(row, 0);
}

void RulesDialog::updateButtons() {
    const int row = list_->currentRow();
    const bool chosen = row >= 0 && static_cast<std::size_t>(row) < rules_.size();
    up_->setEnabled(chosen && row > 0);
    down_->setEnabled(chosen && static_cast<std::size_t>(row) + 1 < rules_.size());
    delete_->setEnabled(chosen);
}

void REGOLE(const std::string& basePath, QWidget* parent) {
    const auto rules = accountRules(basePath);
    if (!rules) return;
    RulesDialog dialog(
        *rules,
        [&basePath](std::size_t index, int move) {
            return move == 0 ? deleteAccountRule(basePath, index)
                             : moveAccountRule(basePath, index, move);
        },
        parent);
    dialog.exec();
}

}  // namespace zup::statements
