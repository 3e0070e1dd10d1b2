/*
 * Builds the Qt dialog that shows a Reconciliation and hands the user's choice back to RICONCILIA
 * through DialogReconcileReview. The constructor fills four read-only tabs from the
 * reconciliation, each titled with its row count, and a balances box. When the file carries no
 * bank balance, the box has a field whose every edit goes back into the same Reconciliation
 * through typeBankBalance and redraws the difference. Add and Confirm store the choice and accept;
 * Close rejects without setting one. The dialog holds the reconciliation by reference, so the
 * caller's object must outlive it and still carries the typed balance after exec returns.
 */
#include "statements/reconcile_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "statements/grid_statement.h"
#include "support/amount.h"
#include "support/number_format.h"

namespace zup::statements {

namespace {

QString amountText(support::Amount amount) {
    return QString::fromStdString(support::exactAmountText(amount));
}

QString dateText(support::Date date) {
    // An empty date shows as a blank cell.
    return date.isEmpty() ? QString() : QString::fromStdString(date.toText());
}

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A read-only table; `rows` rows of cells in the columns named, amounts aligned right.
class Table {
  public:
    // The row count is fixed up front so cell can place items by index; amountColumn is the only
    // column aligned right.
    Table(QWidget* parent, const QStringList& columns, std::size_t rows, int amountColumn)
        : table_(
              new QTableWidget(static_cast<int>(rows), static_cast<int>(columns.size()), parent)),
          amountColumn_(amountColumn) {
        table_->setHorizontalHeaderLabels(columns);
        table_->verticalHeader()->setVisible(false);
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->setWordWrap(false);
    }

    // Returns the builder so that a row's cells chain in one statement; the table takes ownership
    // of each item it is given.
    Table& cell(int row, int column, const QString& value) {
        auto* item = new QTableWidgetItem(value);
        if (column == amountColumn_) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(row, column, item);
        return *this;
    }

    // Column widths are fitted after all cells are in, because fitting reads the items present;
    // the last column then takes the remaining width.
    QTableWidget* done() {
        table_->resizeColumnsToContents();
        table_->horizontalHeader()->setStretchLastSection(true);
        return table_;
    }

  private:
    // Owned through the Qt parent, not by Table, so the builder can go out of scope once done
    // returns.
    QTableWidget* table_;
    int amountColumn_;
};

QTableWidget* matchedTable(QWidget* parent, const std::vector<MatchedRow>& matched) {
    Table table(parent,
                {"Data", "Importo", "Descrizione della banca", "Data nel conto", "Causale", "Note",
                 "Abbinato per"},
                matched.size(), 1);
    for (std::size_t i = 0; i < matched.size(); ++i) {
        const MatchedRow& m = matched[i];
        const int r = static_cast<int>(i);
        table.cell(r, 0, dateText(m.row.booking))
            .cell(r, 1, amountText(m.row.amount))
            .cell(r, 2, text(m.row.description))
            .cell(r, 3, dateText(m.movement.date))
            .cell(r, 4, text(m.movement.category))
            .cell(r, 5, text(m.movement.note))
            .cell(r, 6, basisText(m.basis));
    }
    return table.done();
}

QTableWidget* statementTable(QWidget* parent, const std::vector<StatementRow>& rows) {
    // Here the amount is column 2, because the value date comes before it.
    Table table(parent, {"Data", "Valuta", "Importo", "Descrizione della banca"}, rows.size(), 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i);
        table.cell(r, 0, dateText(rows[i].booking))
            .cell(r, 1, dateText(rows[i].valueDate))
            .cell(r, 2, amountText(rows[i].amount))
            .cell(r, 3, text(rows[i].description));
    }
    return table.done();
}

QTableWidget* booksTable(QWidget* parent, const std::vector<BookMovement>& movements) {
    Table table(parent, {"Data", "Valuta", "Importo", "Causale", "Assegno", "Note"},
                movements.size(), 2);
    for (std::size_t i = 0; i < movements.size(); ++i) {
        const BookMovement& m = movements[i];
        const int r = static_cast<int>(i);
        table.cell(r, 0, dateText(m.date))
            .cell(r, 1, dateText(m.valueDate))
            .cell(r, 2, amountText(m.amount))
            .cell(r, 3, text(m.category))
            .cell(r, 4, text(m.cheque))
            .cell(r, 5, text(m.note));
    }
    return table.done();
}

// Lists only matched pairs whose value dates differ, with the bank's value date beside the books'.
QTableWidget* valueDateTable(QWidget* parent, const std::vector<MatchedRow>& differing) {
    Table table(
        parent,
        {"Data", "Importo", "Valuta della banca", "Valuta nel conto", "Descrizione della banca"},
        differing.size(), 1);
    for (std::size_t i = 0; i < differing.size(); ++i) {
        const MatchedRow& m = differing[i];
        const int r = static_cast<int>(i);
        table.cell(r, 0, dateText(m.row.booking))
            .cell(r, 1, amountText(m.row.amount))
            .cell(r, 2, dateText(m.row.valueDate))
            .cell(r, 3, dateText(m.movement.valueDate))
            .cell(r, 4, text(m.row.description));
    }
    return table.done();
}

}  // namespace

ReconcileDialog::ReconcileDialog(Reconciliation& reconciliation, QWidget* parent)
    : QDialog(parent), reconciliation_(reconciliation) {
    setWindowTitle("Riconcilia con estratto conto");
    auto* heading =
        new QLabel(QString("%1 dal %2 al %3.")
                       .arg(text(statementTitle(reconciliation.layout())),
                            dateText(reconciliation.first()), dateText(reconciliation.last())),
                   this);
    tabs_ = new QTabWidget(this);
    // Each table is created with tabs_ as parent, and addTab puts it into a tab.
    addTab(matchedTable(tabs_, reconciliation.matched()), "Abbinati",
           reconciliation.matched().size());
    addTab(statementTable(tabs_, reconciliation.statementOnly()), "Solo nell'estratto conto",
           reconciliation.statementOnly().size());
    addTab(booksTable(tabs_, reconciliation.booksOnly()), "Solo nel conto",
           reconciliation.booksOnly().size());
    // Computed once, since it serves both the table and the count in the title.
    const auto differing = reconciliation.valueDateDifferences();
    addTab(valueDateTable(tabs_, differing), "Valute diverse", differing.size());

    addButton_ = new QPushButton("&Aggiungi", this);
    addButton_->setToolTip("Importa le righe che sono solo nell'estratto conto");
    // Add is not offered when no row is on the statement only.
    addButton_->setEnabled(!reconciliation.statementOnly().empty());
    // Only Close is the default button, so Enter, even in the balance field, closes the dialog
    // rather than adding or confirming.
    addButton_->setAutoDefault(false);
    confirmButton_ = new QPushButton("C&onferma", this);
    confirmButton_->setToolTip("Registra la data e il saldo riconciliati");
    confirmButton_->setAutoDefault(false);
    auto* closeButton = new QPushButton("&Chiudi", this);
    closeButton->setDefault(true);
    connect(addButton_, &QPushButton::clicked, this,
            [this] { choose(ReconcileReview::Choice::AddRows); });
    // The question about a difference is asked over the dialog, which stays open on a No.
    connect(confirmButton_, &QPushButton::clicked, this, [this] {
        // reconciliationAgreed reads the balance typed so far, through the same reconciliation_
        // the field updates.
        if (reconciliationAgreed(reconciliation_)) choose(ReconcileReview::Choice::Confirm);
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(addButton_);
    buttons->addWidget(confirmButton_);
    buttons->addWidget(closeButton);
    buttons->addStretch(1);
    auto* bottom = new QHBoxLayout;
    // balances() must run before showDifference(), which writes to the difference_ label that
    // balances() creates.
    bottom->addWidget(balances(), 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(tabs_, 1);
    layout->addLayout(bottom);
    // Shows the difference for the balance the dialog opens with: the file's, one typed on an
    // earlier turn, or none.
    showDifference();
    resize(1000, 560);
}

void ReconcileDialog::addTab(QTableWidget* table, const char* title, std::size_t count) {
    tabs_->addTab(table, QString("%1 (%2)").arg(title).arg(count));
}

QWidget* ReconcileDialog::balances() {
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    const auto bank = reconciliation_.bankBalance();
    // A balance from the file is shown as fixed text; otherwise an editable field starts with any
    // balance typed earlier.
    if (reconciliation_.balanceFromFile()) {
        form->addRow("Saldo della banca (dall'estratto conto):", new QLabel(amountText(*bank)));
    } else {
        bankField_ = new QLineEdit(bank ? amountText(*bank) : QString(), box);
        bankField_->setPlaceholderText("l'estratto conto non lo riporta");
        bankField_->setMaximumWidth(200);
        // Connected after the starting text is set, so filling the field does not call typed
        // before difference_ exists.
        connect(bankField_, &QLineEdit::textChanged, this, &ReconcileDialog::typed);
        form->addRow("Saldo finale della &banca:", bankField_);
    }
    // The books' balance is the one at the statement's last day, the same day a confirmation
    // stores.
    form->addRow(QString("Saldo del conto al %1:").arg(dateText(reconciliation_.last())),
                 new QLabel(amountText(reconciliation_.bookBalance())));
    difference_ = new QLabel(box);
    QFont bold = difference_->font();
    bold.setBold(true);
    difference_->setFont(bold);
    form->addRow("Differenza:", difference_);
    return box;
}

void ReconcileDialog::typed(const QString& typedText) {
    // Each edit replaces the balance with what fromTyped makes of the whole text, then the
    // difference is redrawn.
    reconciliation_.typeBankBalance(support::Amount::fromTyped(typedText.toStdString()));
    showDifference();
}

void ReconcileDialog::showDifference() {
    const auto difference = reconciliation_.difference();
    // Without a difference, a prompt is shown, and the colour left by an earlier figure is
    // cleared.
    if (!difference) {
        difference_->setText("indicare il saldo finale della banca");
        difference_->setStyleSheet({});
        return;
    }
    difference_->setText(amountText(*difference));
    // Green only for exactly zero; any other difference, however small, is red.
    difference_->setStyleSheet(difference->isZero() ? "color: #006400" : "color: #b00000");
}

void ReconcileDialog::choose(ReconcileReview::Choice choice) {
    // The caller reads the choice through choice() after exec returns, so it must be set before
    // accept ends the dialog.
    choice_ = choice;
    accept();
}

ReconcileReview::Choice DialogReconcileReview::show(Reconciliation& reconciliation) {
    // beforeShow_ runs before each dialog, once per turn of RICONCILIA's loop.
    beforeShow_();
    // A new dialog is built each time from the reconciliation as rebuilt for that turn.
    ReconcileDialog dialog(reconciliation, parent_);
    dialog.exec();
    // When the dialog is rejected, by Close or by the window's own close, the choice is the one
    // the dialog started with.
    return dialog.choice();
}

}  // namespace zup::statements
