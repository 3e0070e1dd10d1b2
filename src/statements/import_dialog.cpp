#include "statements/import_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "statements/column_mapping_dialog.h"
#include "statements/statement_import.h"
#include "support/number_format.h"
#include "support/text.h"

namespace zup::statements {

namespace {

QString amountText(support::Amount amount) {
    return QString::fromStdString(support::exactAmountText(amount));
}

QString dateText(support::Date date) {
    return date.isEmpty() ? QString() : QString::fromStdString(date.toText());
}

// The category cell edits with a list of the table's categories.
class CategoryDelegate : public QStyledItemDelegate {
  public:
    CategoryDelegate(QStringList names, QObject* parent)
        : QStyledItemDelegate(parent), names_(std::move(names)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* list = new QComboBox(parent);
        list->addItems(names_);
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* list = static_cast<QComboBox*>(editor);
        list->setCurrentIndex(std::max(0, list->findText(index.data().toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

  private:
    QStringList names_;
};

QColor statusColour(RowStatus status) {
    switch (status) {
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
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

ImportDialog::ImportDialog(ImportPlan& plan, support::Amount balanceBefore, RuleKeeper keepRule,
                           QWidget* parent)
    : QDialog(parent), plan_(plan), balanceBefore_(balanceBefore), keepRule_(std::move(keepRule)) {
    setWindowTitle("Importa movimenti");
    auto* heading = new QLabel(
        QString("Estratto conto %1: %2 righe. Scegliere le righe da importare; la causale si "
                "cambia con un doppio clic.")
            .arg(QString::fromStdString(plan.layout()))
            .arg(plan.rows().size()),
        this);
    heading->setWordWrap(true);

    table_ = new QTableWidget(0, kColumns, this);
    table_->setHorizontalHeaderLabels(
        {"", "Stato", "Data", "Valuta", "Importo", "Causale", "Note", "Motivo"});
    table_->verticalHeader()->setVisible(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    QStringList names;
    for (const movements::Category& category : plan.categories())
        names << QString::fromStdString(std::string(support::trimRight(category.name)));
    table_->setItemDelegateForColumn(kCategory, new CategoryDelegate(names, table_));
    fill();
    connect(table_, &QTableWidget::itemChanged, this, &ImportDialog::changed);

    totals_ = new QLabel(this);
    auto* ruleButton = new QPushButton("&Regola...", this);
    ruleButton->setToolTip("Crea una regola del conto dalla riga scelta");
    ruleButton->setAutoDefault(false);
    connect(ruleButton, &QPushButton::clicked, this, &ImportDialog::makeRule);
    auto* importButton = new QPushButton("&Importa", this);
    auto* cancelButton = new QPushButton("&Annulla", this);
    importButton->setDefault(true);
    connect(importButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(totals_, 1);
    buttons->addWidget(ruleButton);
    buttons->addWidget(importButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    showTotals();
    resize(1100, 560);
}

void ImportDialog::fill() {
    const QSignalBlocker quiet(table_);
    const auto& rows = plan_.rows();
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PlannedRow& row = rows[i];
        const int r = static_cast<int>(i);
        const bool discarded = row.status == RowStatus::Discarded;
        auto* chosen = new QTableWidgetItem;
        chosen->setFlags(discarded ? Qt::ItemFlags() : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        chosen->setCheckState(row.chosen ? Qt::Checked : Qt::Unchecked);
        table_->setItem(r, kChosen, chosen);
        table_->setItem(r, kStatus, fixedItem(statusText(row.status)));
        table_->setItem(r, kDate, fixedItem(dateText(discarded ? row.row.booking : row.date)));
        table_->setItem(r, kValueDate, fixedItem(dateText(row.valueDate)));
        auto* amount = fixedItem(
            discarded && row.row.kind != RowKind::Booked ? QString() : amountText(row.amount));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(r, kAmount, amount);
        auto* category = new QTableWidgetItem(QString::fromStdString(row.category));
        category->setFlags(discarded ? Qt::ItemFlags(Qt::ItemIsEnabled)
                                     : Qt::ItemIsEnabled | Qt::ItemIsEditable);
        table_->setItem(r, kCategory, category);
        table_->setItem(
            r, kNote,
            fixedItem(QString::fromStdString(discarded ? row.row.description : row.note)));
        table_->setItem(r, kReason, fixedItem(QString::fromStdString(row.reason)));
        for (int c = 0; c < kColumns; ++c)
            table_->item(r, c)->setForeground(statusColour(row.status));
    }
    table_->resizeColumnsToContents();
    // Room for the longest category its list offers, not only for those shown.
    int widest = table_->columnWidth(kCategory);
    for (const movements::Category& category : plan_.categories())
        widest = std::max(widest, table_->fontMetrics().horizontalAdvance(QString::fromStdString(
                                      std::string(support::trimRight(category.name)))) +
                                      32);
    table_->setColumnWidth(kCategory, widest);
    table_->setWordWrap(false);
    table_->horizontalHeader()->setStretchLastSection(true);
}

CategoryRule ImportDialog::ruleFrom(int row, const QString& text) const {
    const PlannedRow& planned = plan_.rows().at(static_cast<std::size_t>(row));
    CategoryRule rule;
    rule.sign =
        planned.amount > support::Amount() ? CategoryRule::Sign::In : CategoryRule::Sign::Out;
    rule.text = text.simplified().toStdString();
    rule.category = planned.category;
    return rule;
}

void ImportDialog::makeRule() {
    const int row = table_->currentRow();
    if (row < 0 || plan_.rows()[static_cast<std::size_t>(row)].status == RowStatus::Discarded)
        return;
    const PlannedRow& planned = plan_.rows()[static_cast<std::size_t>(row)];
    bool accepted = false;
    const QString text = QInputDialog::getText(
        this, "Nuova regola",
        QString("Le righe %1 la cui descrizione contiene il testo seguente\navranno la causale "
                "\"%2\":")
            .arg(planned.amount > support::Amount() ? "in entrata" : "in uscita",
                 QString::fromStdString(planned.category)),
        QLineEdit::Normal, QString::fromStdString(planned.row.description), &accepted);
    if (!accepted || text.simplified().isEmpty()) return;
    addRule(ruleFrom(row, text));
}

void ImportDialog::addRule(const CategoryRule& rule) {
    if (!keepRule_(rule)) return;
    plan_.applyRule(rule);
    showCategories();
}

void ImportDialog::showCategories() {
    const QSignalBlocker quiet(table_);
    for (std::size_t i = 0; i < plan_.rows().size(); ++i) {
        const PlannedRow& planned = plan_.rows()[i];
        if (planned.status == RowStatus::Discarded) continue;
        const int r = static_cast<int>(i);
        table_->item(r, kCategory)->setText(QString::fromStdString(planned.category));
        table_->item(r, kValueDate)->setText(dateText(planned.valueDate));
    }
}

void ImportDialog::changed(QTableWidgetItem* item) {
    const auto row = static_cast<std::size_t>(item->row());
    if (item->column() == kChosen) {
        plan_.choose(row, item->checkState() == Qt::Checked);
    } else if (item->column() == kCategory) {
        plan_.setCategory(row, item->text().toStdString());
        const QSignalBlocker quiet(table_);
        table_->item(item->row(), kValueDate)->setText(dateText(plan_.rows()[row].valueDate));
    }
    showTotals();
}

void ImportDialog::showTotals() {
    const support::Amount in = plan_.chosenIn(), out = plan_.chosenOut();
    totals_->setText(QString("Righe scelte: %1    Entrate: %2    Uscite: %3    Saldo attuale: "
                             "%4    Saldo risultante: %5")
                         .arg(plan_.chosenCount())
                         .arg(amountText(in), amountText(out), amountText(balanceBefore_),
                              amountText(balanceBefore_ + plan_.balanceChange())));
}

bool DialogReview::confirm(ImportPlan& plan, support::Amount balanceBefore) {
    ImportDialog dialog(
        plan, balanceBefore,
        [this](const CategoryRule& rule) { return addAccountRule(basePath_, rule); }, parent_);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<ColumnMapping> DialogReview::mapColumns(const CellGrid& grid) {
    ColumnMappingDialog dialog(grid, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.mapping();
}

}  // namespace zup::statements
