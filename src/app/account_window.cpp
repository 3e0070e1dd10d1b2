/*
 * Shows one account's movements in a BrowseView fed by an accounts::MovementList over the
 * account's table, under a BalanceBar whose buttons only re-emit requests as signals. The bar
 * fetches the balance through a callback at each repaint, so refreshBar only sets the
 * reconciliation note and repaints. Moving the view's current row moves the list's position too.
 * The table is closed once: in closeEvent, or in the destructor when no close event came first.
 */
#include "app/account_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/account_files.h"
#include "accounts/account_settings.h"
#include "accounts/account_values.h"
#include "accounts/base_path.h"
#include "app/balance_bar.h"
#include "reports/balance.h"
#include "statements/reconciled_state.h"
#include "support/number_format.h"
#include "support/storage/error_rule.h"
#include "support/storage/table_access.h"
#include "ui/browse_view.h"
#include "ui/icons.h"
#include "ui/key_state.h"

namespace zup::app {

namespace {

// Even an account with few movements opens a screenful of rows tall.
constexpr int kRowsShown = 20;
// More rows than any screen shows: the workspace bounds the window anyway.
constexpr int kRowsAtMost = 200;

}  // namespace

// list_ is built from alias_, which the class declares before it, so alias_ is already set when
// list_ is constructed.
AccountWindow::AccountWindow(std::string basePath, support::WorkArea& table, QWidget* parent)
    : QWidget(parent),
      basePath_(std::move(basePath)),
      table_(table),
      alias_(table.alias()),
      list_(alias_) {
    setWindowTitle(title());
    setWindowIcon(ui::programIcon("ICONA"));

    // Runs at each repaint of the bar; with no balance the text ends right after "SALDO: ".
    bar_ = new BalanceBar(
        [this] {
            const auto balance = balance_.get(table_, basePath_);
            QString text = QString::fromStdString(balance ? support::ENSTR(*balance) : "");
            return "SALDO: " + text.trimmed();
        },
        this);
    // The last argument groups the buttons: AGGIUNGI and ELIMINA; RICERCA; SALDO, TOTALI and
    // ASSEGNI; IMPORTA. Each button only emits a signal, which the main window connects to its
    // menu actions.
    connect(bar_->addButton("AGGIUNGI", "Nuovo", "Nuovo movimento (ALT-N)", false),
            &QToolButton::clicked, this, &AccountWindow::newMovementRequested);
    connect(bar_->addButton("ELIMINA", "Elimina", "Elimina movimento (ALT-E)", false),
            &QToolButton::clicked, this, &AccountWindow::deleteRequested);
    connect(bar_->addButton("RICERCA", "Ricerca", "Ricerca movimenti (ALT-R)", true),
            &QToolButton::clicked, this, &AccountWindow::searchRequested);
    connect(bar_->addButton("SALDO", "Saldo", "Saldo movimenti (ALT-S)", true),
            &QToolButton::clicked, this, &AccountWindow::balanceRequested);
    connect(bar_->addButton("TOTALI", "Totali", "Totali generali del conto (ALT-T)", false),
            &QToolButton::clicked, this, &AccountWindow::totalsRequested);
    connect(bar_->addButton("ASSEGNI", "Assegni", "Assegni emessi", false), &QToolButton::clicked,
            this, &AccountWindow::chequesRequested);
    connect(bar_->addButton("IMPORTA", "Importa", "Importa movimenti dall'estratto conto (CTRL-I)",
                            true),
            &QToolButton::clicked, this, &AccountWindow::importRequested);

    view_ = new ui::BrowseView(this);
    QFont listFont("Arial");
    listFont.setPixelSize(12);
    view_->setFont(listFont);
    view_->setColumns(accounts::movementColumns());
    view_->setSource(&list_);
    connect(view_, &ui::BrowseView::rowActivated, this, &AccountWindow::editRequested);
    // Keeps the list's position on the highlighted row.
    connect(view_, &ui::BrowseView::currentRowChanged, this,
            [this](int row) { list_.goToRow(row); });
    // A read failure hands its exception to abandon, which reports it and closes the window.
    connect(view_, &ui::BrowseView::readFailed, this, &AccountWindow::abandon);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(view_);
    setFocusProxy(view_);
    // Both refreshes run once here, so the window opens showing the movements, the balance and the
    // note.
    refreshList();
    refreshBar();
}

AccountWindow::~AccountWindow() {
    // tableOpen_ is cleared by closeEvent, so a closed window does not close its table a second
    // time here.
    if (tableOpen_) accounts::closeAccountTable(alias_, basePath_);
}

// Width is the sum of the column widths (negatives counted as 0) plus both frame edges and a
// scroll bar; height adds the bar, the header and the rows, with the row count clamped to 20..200.
// With 18-pixel rows, 5 movements give 360 pixels of rows and 350 movements give 3600.
QSize AccountWindow::sizeHint() const {
    int columns = 0;
    for (const support::BrowseColumn& column : accounts::movementColumns())
        columns += std::max(column.width, 0);
    const int frame = 2 * view_->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    const int rows = std::clamp(list_.rowCount(), kRowsShown, kRowsAtMost) *
                     view_->verticalHeader()->defaultSectionSize();
    return {
        columns + frame + scrollBar,
        bar_->height() + view_->horizontalHeader()->sizeHint().height() + rows + frame + scrollBar};
}

QString AccountWindow::accountName() const {
    return QFileInfo(QString::fromStdString(basePath_)).fileName();
}

QString AccountWindow::title() const {
    // Reads the bank and IBAN from the account's settings file at each call.
    const accounts::AccountValues values(accounts::RESTOREINI(accounts::settingsFile(basePath_)));
    const QString bank = QString::fromStdString(values.bank()).trimmed();
    const QString iban = QString::fromStdString(values.iban());
    return QString::fromStdString(basePath_) + "     BANCA: " + bank + "     IBAN: " + iban;
}

// Invalidating and setting the source again makes the view read the table anew; the current
// movement is selected again only when the list has one.
void AccountWindow::refreshList() {
    list_.invalidate();
    view_->setSource(&list_);
    if (const auto row = list_.currentRow()) view_->setCurrentRow(*row);
}

void AccountWindow::refreshBar() {
    // When accountReconciledTo gives nothing the note is cleared; update repaints the bar, and
    // with it the balance.
    const auto reconciled = statements::accountReconciledTo(basePath_);
    bar_->setNote(reconciled
                      ? QString::fromStdString("Riconciliato al " + reconciled->date.toText() +
                                               ": " + support::exactAmountText(reconciled->balance))
                      : QString());
    bar_->update();
}

void AccountWindow::deleteMovement() {
    // Only the movement the list shows highlighted: never one the user cannot see.
    const int row = view_->selectedRow();
    if (row < 0) return;
    // Positions the list on the highlighted row before the table is read and DELREC runs.
    list_.goToRow(row);
    // Taking away a movement of the days reconciled with the bank undoes that check.
    if (!table_.eof() && !statements::mayAlterReconciled(basePath_, table_.record().date("DATA"),
                                                         {}, "la cancellazione"))
        return;
    // The list and the bar are refreshed only when DELREC reports success.
    if (support::DELREC(table_)) {
        refreshList();
        refreshBar();
    }
}

void AccountWindow::abandon(std::exception_ptr error) {
    // A table that cannot be listed cannot be worked on: the error rule tells the user why,
    // and the window closes as if the user had closed it.
    support::guarded([&] { std::rethrow_exception(error); });
    // Inside the MDI area its frame is closed, which asks the window to close as well.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void AccountWindow::closeEvent(QCloseEvent* event) {
    // Esc never closes an account window, not even with the close box.
    if (ui::KeyState::isHeld(Qt::Key_Escape)) {
        event->ignore();
        return;
    }
    // closing goes out before the table is closed: the main window stores the window's size from
    // it.
    emit closing();
    accounts::closeAccountTable(alias_, basePath_);
    // Tells the destructor the table is already closed.
    tableOpen_ = false;
    event->accept();
}

}  // namespace zup::app
