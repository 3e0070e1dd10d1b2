/*
 * Shows an ImportPlan as a table that the user edits before an import is written. Each edit goes
 * to the plan first (choose, setCategory, applyRule), and the table and the totals are then
 * redrawn from what the plan holds. Changes made by the code run under a QSignalBlocker, so
 * changed only sees the user's own edits. Discarded rows show what the file said and cannot be
 * chosen or edited. DialogReview is the ImportReview that opens this dialog to confirm a plan, and
 * a ColumnMappingDialog to map an unknown sheet.
 */
#include "statements/import_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "statements/category_side.h"
#include "statements/column_mapping_dialog.h"
#include "statements/grid_statement.h"
#include "statements/mappings_dialog.h"
#include "statements/rule_dialog.h"
#include "statements/rule_editing.h"
#include "statements/statement_import.h"
#include "support/counted.h"
#include "support/message_service.h"
#include "support/number_format.h"

namespace zup::statements {

namespace {

QString amountText(support::Amount amount) {
    return QString::fromStdString(support::exactAmountText(amount));
}

QString dateText(support::Date date) {
    // An empty date shows as an empty cell.
    return date.isEmpty() ? QString() : QString::fromStdString(date.toText());
}

// The category cell edits with a list of the table's categories.
class CategoryDelegate : public QStyledItemDelegate {
  public:
    CategoryDelegate(QStringList names, QObject* parent)
        : QStyledItemDelegate(parent), names_(std::move(names)) {}

    // Each edit gets a new list holding every category the table offers, whatever category the row
    // has.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* list = new QComboBox(parent);
        list->addItems(names_);
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* list = static_cast<QComboBox*>(editor);
        // A category that is not in the list (findText gives -1) opens on the first entry instead.
        list->setCurrentIndex(std::max(0, list->findText(index.data().toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // The chosen text goes back to the item, which raises itemChanged and so reaches changed.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

  private:
    QStringList names_;
};

QColor statusColour(RowStatus status) {
    switch (status) {
        // Probable duplicates stand out in a dark orange; rows that were already imported or
        // discarded are greyed; all others are black.
        case RowStatus::ProbableDuplicate:
            return QColor(190, 90, 0);
        case RowStatus::AlreadyImported:
        case RowStatus::Discarded:
            return QColor(128, 128, 128);
        case RowStatus::New:
        default:
            return QColor(0, 0, 0);
    }
}

QTableWidgetItem* fixedItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Read-only: the cell can be selected but not edited.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The amount of a row: a discarded one shows what the file says, in its currency, unless the
// figure could not be read or the row gives none (a balance read as such keeps it apart).
QString shownAmount(const PlannedRow& row) {
    // A row that is not discarded shows its planned amount.
    if (row.status != RowStatus::Discarded) return amountText(row.amount);
    if (row.row.kind == RowKind::Unreadable) return {};
    // A zero figure on a row not read as a zero amount means the file gave no figure, so the cell
    // stays empty.
    if (row.row.amount == support::Amount() && row.row.kind != RowKind::ZeroAmount) return {};
    // A row in another currency shows its figure followed by the currency code.
    if (row.row.kind == RowKind::OtherCurrency && !row.row.currency.empty())
        return amountText(row.row.amount) + " " + QString::fromStdString(row.row.currency);
    return amountText(row.row.amount);
}

QString sideWarning(const PlannedRow& row) {
    // A positive amount is money in, so a row of +30 is described as an income of 30 under an
    // outgoing category; a row of -30 is described as an outgoing of 30 under an incoming
    // category.
    return QString("La causale \"%1\" è %2, ma la riga è %3 di %4.")
        .arg(QString::fromStdString(row.category),
             row.amount > support::Amount() ? "di uscita" : "di entrata",
             row.amount > support::Amount() ? "un'entrata" : "un'uscita",
             amountText(row.amount > support::Amount() ? row.amount : -row.amount));
}

}  // namespace

ImportDialog::ImportDialog(ImportPlan& plan, support::Amount balanceBefore, RuleKeeper keepRule,
                           QWidget* parent)
    : QDialog(parent), plan_(plan), balanceBefore_(balanceBefore), keepRule_(std::move(keepRule)) {
    setWindowTitle("Importa movimenti");
    auto* heading = new QLabel(
        QString("%1: %2. Scegliere le righe da importare; la causale si cambia con un doppio "
                "clic, F2 o Invio.")
            .arg(QString::fromStdString(statementTitle(plan.layout())),
                 QString::fromStdString(support::counted(plan.rows().size(), "riga", "righe"))),
        this);
    heading->setWordWrap(true);
    notice_ = new QLabel(this);
    notice_->setWordWrap(true);
    notice_->setStyleSheet("color: #a03000; font-weight: bold");
    showNotice();

    table_ = new QTableWidget(0, kColumns, this);
    table_->setHorizontalHeaderLabels(
        {"", "Stato", "Data", "Valuta", "Importo", "Causale", "Note", "Motivo"});
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    table_->setItemDelegateForColumn(
        kCategory, new CategoryDelegate(categoryNames(plan.categories()), table_));
    // The filter sends F2 and Enter to the category cell of the current row.
    table_->installEventFilter(this);
    fill();
    connect(table_, &QTableWidget::itemChanged, this, &ImportDialog::changed);

    totals_ = new QLabel(this);
    auto* allButton = new QPushButton("Seleziona &tutto", this);
    allButton->setToolTip("Sceglie le righe nuove e i probabili doppioni");
    auto* noneButton = new QPushButton("Seleziona &nessuno", this);
    ruleButton_ = new QPushButton("&Regola...", this);
    ruleButton_->setToolTip("Crea una regola del conto dalla riga scelta");
    mappingsButton_ = new QPushButton("Tra&cciati...", this);
    mappingsButton_->setToolTip(
        "Le colonne indicate per gli estratti conto che il programma "
        "non conosceva");
    // Hidden until offerMappings gives it a function to call.
    mappingsButton_->hide();
    auto* importButton = new QPushButton("&Importa", this);
    auto* cancelButton = new QPushButton("&Annulla", this);
    // Only Importa is the default button, so Enter in the dialog presses none of the others.
    for (QPushButton* button : {allButton, noneButton, ruleButton_, mappingsButton_})
        button->setAutoDefault(false);
    importButton->setDefault(true);
    connect(allButton, &QPushButton::clicked, this, [this] { chooseAll(true); });
    connect(noneButton, &QPushButton::clicked, this, [this] { chooseAll(false); });
    connect(ruleButton_, &QPushButton::clicked, this, &ImportDialog::makeRule);
    connect(mappingsButton_, &QPushButton::clicked, this, [this] {
        // The stored function may be empty.
        if (showMappings_) showMappings_();
    });
    connect(importButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* choices = new QHBoxLayout;
    choices->addWidget(allButton);
    choices->addWidget(noneButton);
    choices->addStretch(1);
    choices->addWidget(ruleButton_);
    choices->addWidget(mappingsButton_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(totals_, 1);
    buttons->addWidget(importButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(notice_);
    layout->addWidget(table_, 1);
    layout->addLayout(choices);
    layout->addLayout(buttons);
    showTotals();
    resize(1100, 560);
}

void ImportDialog::showNotice() {
    QStringList lines;
    // The notice shows the statement's currency when it is not the euro, and the other-account
    // warning; it is hidden when there is neither.
    if (!plan_.inEuro())
        lines << QString("Valuta dell'estratto: %1").arg(QString::fromStdString(plan_.currency()));
    if (!plan_.otherAccountWarning().empty())
        lines << QString::fromStdString(plan_.otherAccountWarning());
    notice_->setText(lines.join("\n"));
    notice_->setVisible(!lines.isEmpty());
}

void ImportDialog::fill() {
    // Blocked so that filling is not taken for user edits.
    const QSignalBlocker quiet(table_);
    table_->setRowCount(static_cast<int>(plan_.rows().size()));
    for (int r = 0; r < table_->rowCount(); ++r)
        fillRow(r);
    table_->resizeColumnsToContents();
    // Room for the longest category its list offers, not only for those shown.
    int widest = table_->columnWidth(kCategory);
    for (const QString& name : categoryNames(plan_.categories()))
        widest = std::max(widest, table_->fontMetrics().horizontalAdvance(name) + 48);
    table_->setColumnWidth(kCategory, widest);
    // Notes are capped at 420 pixels, and word wrap is off, so each row stays one line high.
    table_->setColumnWidth(kNote, std::min(table_->columnWidth(kNote), 420));
    table_->setWordWrap(false);
    table_->horizontalHeader()->setStretchLastSection(true);
}

void ImportDialog::fillRow(int r) {
    const PlannedRow& row = plan_.rows()[static_cast<std::size_t>(r)];
    const bool discarded = row.status == RowStatus::Discarded;
    auto* chosen = new QTableWidgetItem;
    // A discarded row gets no usable check box and a category that cannot be edited.
    chosen->setFlags(discarded ? Qt::ItemFlags() : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    chosen->setCheckState(row.chosen ? Qt::Checked : Qt::Unchecked);
    table_->setItem(r, kChosen, chosen);
    table_->setItem(r, kStatus, fixedItem(statusText(row.status)));
    // A discarded row shows the booking date read from the file, rather than the planned date.
    table_->setItem(r, kDate, fixedItem(dateText(discarded ? row.row.booking : row.date)));
    table_->setItem(r, kValueDate, fixedItem(dateText(row.valueDate)));
    auto* amount = fixedItem(shownAmount(row));
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(r, kAmount, amount);
    auto* category = new QTableWidgetItem(QString::fromStdString(row.category));
    category->setFlags(discarded ? Qt::ItemFlags(Qt::ItemIsEnabled)
                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    table_->setItem(r, kCategory, category);
    table_->setItem(r, kNote,
                    fixedItem(QString::fromStdString(discarded ? shownText(row.row) : row.note)));
    // A discarded row with no reason given is shown as unreadable.
    const std::string reason = discarded && row.reason.empty() ? "illeggibile" : row.reason;
    table_->setItem(r, kReason, fixedItem(QString::fromStdString(reason)));
    for (int c = 0; c < kColumns; ++c)
        table_->item(r, c)->setForeground(statusColour(row.status));
    // Only rows that can be imported get the side mark.
    if (!discarded) markSide(r);
}

// A category of the other side than the row's money is marked in its cell.
void ImportDialog::markSide(int r) {
    const PlannedRow& row = plan_.rows()[static_cast<std::size_t>(r)];
    QTableWidgetItem* cell = table_->item(r, kCategory);
    // When the category belongs to the other side than the row's money, the cell gets a warning
    // icon and a tooltip; both are cleared otherwise.
    const bool against = againstCategorySide(plan_.categories(), row.category, row.amount);
    cell->setIcon(against ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
    cell->setToolTip(against ? sideWarning(row) : QString());
}

CategoryRule ImportDialog::ruleFrom(int row, const QString& text) const {
    // at() throws on a row that does not exist.
    const PlannedRow& planned = plan_.rows().at(static_cast<std::size_t>(row));
    CategoryRule rule;
    // The sign comes from the planned amount: a positive one is In, and zero or negative is Out.
    rule.sign =
        planned.amount > support::Amount() ? CategoryRule::Sign::In : CategoryRule::Sign::Out;
    // simplified trims the text and collapses its inner blanks.
    rule.text = text.simplified().toStdString();
    rule.category = planned.category;
    return rule;
}

void ImportDialog::makeRule() {
    const int row = table_->currentRow();
    // No current row (-1), or a discarded one, makes no rule.
    if (row < 0 || plan_.rows()[static_cast<std::size_t>(row)].status == RowStatus::Discarded)
        return;
    const PlannedRow& planned = plan_.rows()[static_cast<std::size_t>(row)];
    RuleDialog form(ruleFrom(row, QString::fromStdString(planned.row.description)),
                    categoryNames(plan_.categories()), this);
    if (form.exec() == QDialog::Accepted) addRule(form.rule());
}

void ImportDialog::addRule(const CategoryRule& rule) {
    // When keepRule_ refuses the rule, neither the plan nor the table changes.
    if (!keepRule_(rule)) return;
    plan_.applyRule(rule);
    modified_ = true;
    // A rule may change the categories and value dates of many rows, so all of them are redrawn.
    showCategories();
}

void ImportDialog::chooseAll(bool chosen) {
    const QSignalBlocker quiet(table_);
    for (std::size_t i = 0; i < plan_.rows().size(); ++i) {
        const RowStatus status = plan_.rows()[i].status;
        if (status == RowStatus::Discarded) continue;
        // "Select all" leaves already imported rows unchosen; both buttons pass over discarded
        // rows.
        plan_.choose(i, chosen && status != RowStatus::AlreadyImported);
        // The check box is set from the plan afterwards, so it shows what the plan kept.
        table_->item(static_cast<int>(i), kChosen)
            ->setCheckState(plan_.rows()[i].chosen ? Qt::Checked : Qt::Unchecked);
    }
    // Marked as modified even when nothing changed, so that Annulla asks before closing.
    modified_ = true;
    showTotals();
}

void ImportDialog::offerMappings(std::function<void()> show) {
    showMappings_ = std::move(show);
    // An empty function hides the button.
    mappingsButton_->setVisible(static_cast<bool>(showMappings_));
}

void ImportDialog::showCategories() {
    // Redraws the category, value date and side mark of each row that can be imported; blocked, so
    // none of it reaches changed.
    const QSignalBlocker quiet(table_);
    for (std::size_t i = 0; i < plan_.rows().size(); ++i) {
        const PlannedRow& planned = plan_.rows()[i];
        if (planned.status == RowStatus::Discarded) continue;
        const int r = static_cast<int>(i);
        table_->item(r, kCategory)->setText(QString::fromStdString(planned.category));
        table_->item(r, kValueDate)->setText(dateText(planned.valueDate));
        markSide(r);
    }
}

void ImportDialog::changed(QTableWidgetItem* item) {
    const auto row = static_cast<std::size_t>(item->row());
    // Reached only by user edits, since every change made by the code runs under a blocker.
    modified_ = true;
    if (item->column() == kChosen) {
        plan_.choose(row, item->checkState() == Qt::Checked);
    } else if (item->column() == kCategory) {
        plan_.setCategory(row, item->text().toStdString());
        const QSignalBlocker quiet(table_);
        // The category may move the row's value date, so its cell is redrawn, under a blocker so
        // that the change does not come back here.
        table_->item(item->row(), kValueDate)->setText(dateText(plan_.rows()[row].valueDate));
        markSide(item->row());
        const PlannedRow& planned = plan_.rows()[row];
        // The message is given once per dialog; the icon still marks every such row.
        if (!sideSaid_ &&
            againstCategorySide(plan_.categories(), planned.category, planned.amount)) {
            sideSaid_ = true;
            support::POPMSG(sideWarning(planned).toStdString() +
                                ";La riga resta con il suo importo: controllare la causale.",
                            support::MessageKind::Info);
        }
    }
    showTotals();
}

void ImportDialog::showTotals() {
    const support::Amount in = plan_.chosenIn(), out = plan_.chosenOut();
    // The resulting balance is the current one plus the plan's change: 1000 before with a change
    // of -250 shows 750.
    totals_->setText(QString("Righe scelte: %1    Entrate: %2    Uscite: %3    Saldo attuale: "
                             "%4    Saldo risultante: %5")
                         .arg(plan_.chosenCount())
                         .arg(amountText(in), amountText(out), amountText(balanceBefore_),
                              amountText(balanceBefore_ + plan_.balanceChange())));
}

// F2 and Enter in the table change the category of the row under the cursor, whichever cell of
// it is current; Enter never reaches the "Importa" button from there.
bool ImportDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the table are taken over; everything else goes on as usual.
    if (watched != table_ || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_F2 && key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    const int row = table_->currentRow();
    // A row whose category cannot be edited, such as a discarded one, opens nothing, but the key
    // is still eaten.
    if (row >= 0 && (table_->item(row, kCategory)->flags() & Qt::ItemIsEditable)) {
        table_->setCurrentCell(row, kCategory);
        table_->editItem(table_->item(row, kCategory));
    }
    // Swallowing the key keeps Enter from pressing the default Importa button.
    return true;
}

void ImportDialog::reject() {
    // Annulla and Escape both arrive here; with no edits made, the dialog closes without asking.
    if (modified_ && !support::POPMSG("Annullo le modifiche?", support::MessageKind::YesNo)) return;
    QDialog::reject();
}

bool DialogReview::confirm(ImportPlan& plan, support::Amount balanceBefore) {
    // A kept rule is added to the account at basePath_ by addAccountRule, and its result tells the
    // dialog whether to apply the rule.
    ImportDialog dialog(
        plan, balanceBefore,
        [this](const CategoryRule& rule) { return addAccountRule(basePath_, rule); }, parent_);
    // The function captures the dialog by reference; it is stored in that same dialog, so it
    // cannot outlive it.
    dialog.offerMappings([this, &dialog] { TRACCIATI(basePath_, &dialog); });
    return dialog.exec() == QDialog::Accepted;
}

std::optional<ColumnMapping> DialogReview::mapColumns(const CellGrid& grid) {
    ColumnMappingDialog dialog(grid, parent_);
    // A dialog that is cancelled gives no mapping.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.mapping();
}

}  // namespace zup::statements
