/*
 * Builds the form for one import rule, fills it from the rule given and rebuilds a CategoryRule
 * from the widgets on request. The match and sign lists carry the enum values as item data, so
 * rule() reads them back through currentData and not through item position. updateAccept runs once
 * at construction and again on every change of text or category, keeping OK disabled while the
 * text is blank or no category is chosen. categoryNames supplies the category list with the names'
 * trailing spaces trimmed.
 */
#include "statements/rule_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "support/text.h"

namespace zup::statements {

RuleDialog::RuleDialog(const CategoryRule& rule, const QStringList& categories, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Regola di importazione");
    auto* heading = new QLabel(
        "Le righe degli estratti conto la cui descrizione contiene (o è) il testo indicato "
        "avranno la causale scelta.",
        this);
    heading->setWordWrap(true);
    match_ = new QComboBox(this);
    match_->addItem("contiene", static_cast<int>(CategoryRule::Match::Contains));
    match_->addItem("è uguale a", static_cast<int>(CategoryRule::Match::Equals));
    // findData gives -1 when the rule's value is not listed, which leaves the list with no
    // selection.
    match_->setCurrentIndex(match_->findData(static_cast<int>(rule.match)));
    text_ = new QLineEdit(QString::fromStdString(rule.text), this);
    text_->setMinimumWidth(320);
    sign_ = new QComboBox(this);
    sign_->addItem("in entrata e in uscita", static_cast<int>(CategoryRule::Sign::Any));
    sign_->addItem("in entrata", static_cast<int>(CategoryRule::Sign::In));
    sign_->addItem("in uscita", static_cast<int>(CategoryRule::Sign::Out));
    sign_->setCurrentIndex(sign_->findData(static_cast<int>(rule.sign)));
    category_ = new QComboBox(this);
    category_->addItems(categories);
    // indexOf gives -1 when the rule's category is not among the names; nothing is selected then,
    // and OK stays disabled until one is picked.
    category_->setCurrentIndex(categories.indexOf(QString::fromStdString(rule.category)));

    auto* form = new QFormLayout;
    form->addRow("La &descrizione:", match_);
    form->addRow("il &testo:", text_);
    form->addRow("Nelle &righe:", sign_);
    form->addRow("Dà la &causale:", category_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The OK button is kept so that updateAccept can enable and disable it.
    accept_ = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText("&Annulla");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(text_, &QLineEdit::textChanged, this, &RuleDialog::updateAccept);
    connect(category_, &QComboBox::currentIndexChanged, this, &RuleDialog::updateAccept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The text is what is typed first; the lists around it mostly stay as they come.
    text_->setFocus();
    // Selecting the text lets typing replace an existing rule's text at once.
    text_->selectAll();
    updateAccept();
}

CategoryRule RuleDialog::rule() const {
    CategoryRule rule;
    rule.match = static_cast<CategoryRule::Match>(match_->currentData().toInt());
    rule.sign = static_cast<CategoryRule::Sign>(sign_->currentData().toInt());
    // simplified trims the ends and collapses inner runs of whitespace, so "  PAGAMENTO   POS " is
    // stored as "PAGAMENTO POS". updateAccept applies the same test, so text that is only
    // whitespace cannot be accepted.
    rule.text = text_->text().simplified().toStdString();
    // The name comes from the list as shown, already trimmed by categoryNames.
    rule.category = category_->currentText().toStdString();
    return rule;
}

void RuleDialog::updateAccept() {
    accept_->setEnabled(!text_->text().simplified().isEmpty() && category_->currentIndex() >= 0);
}

QStringList categoryNames(const std::vector<movements::Category>& categories) {
    QStringList names;
    for (const movements::Category& category : categories)
        names << QString::fromStdString(std::string(support::trimRight(category.name)));
    return names;
}

}  // namespace zup::statements
