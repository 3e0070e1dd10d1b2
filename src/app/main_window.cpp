/*
 * The program's MDI frame: builds the menus, toolbar and status bar, hosts account windows as
 * subwindows, and turns menu actions into signals carrying the active account window for other
 * code to act on. Account actions are enabled, and their menus shown, only while an account window
 * is active. Two properties on each subwindow guide placement: the wanted size, remembered per
 * user file, and the geometry the program last set. A window the user has not moved or resized is
 * refitted when the workspace resizes.
 */
#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "accounts/recent_accounts.h"
#include "app/account_window.h"
#include "app/main_status_bar.h"
#include "support/forms/about_form.h"
#include "support/program.h"
#include "support/program_settings.h"
#include "ui/icons.h"
#include "ui/print_shared_printer.h"

namespace zup::app {

namespace {

// The same 50 by 60 size as the account window's bar buttons.
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 60;
// The geometry the program gave an account window, to tell whether the user has changed it.
constexpr const char* kPlacedProperty = "zupPlacedGeometry";
// The size an account window opens at, frame included.
constexpr const char* kWantedProperty = "zupWantedSize";

// Shortcuts are application-wide, so they work with focus in an account subwindow or elsewhere in
// the program; texts are read as UTF-8 for accented captions.
QAction* makeAction(QObject* parent, const char* text, const char* statusTip,
                    const QKeySequence& shortcut = {}) {
    auto* action = new QAction(QString::fromUtf8(text), parent);
    action->setStatusTip(QString::fromUtf8(statusTip));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    return action;
}

}  // namespace

// mdi_ exists before the actions, which connect to its slots; the account actions exist before the
// menus that list them; updateMenus runs last, so the frame opens with the account menus hidden.
MainWindow::MainWindow(std::string userFile, QWidget* parent)
    : QMainWindow(parent), userFile_(std::move(userFile)) {
    setWindowTitle(support::kProgramTitle);
    setWindowIcon(ui::programIcon("ICONA"));
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // The viewport's resizes refit the account windows the user has not moved or resized.
    mdi_->viewport()->installEventFilter(this);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &MainWindow::updateMenus);
    createActions();
    createAccountActions();
    createMenus();
    createToolBars();
    createStatusBar();
    updateMenus();
}

// The area outlives this class's part of the object while the base destructor runs: its last
// activation signal must not reach a half-destroyed window.
MainWindow::~MainWindow() {
    disconnect(mdi_, nullptr, this, nullptr);
    // Viewport events also stop reaching eventFilter, which would walk the subwindows.
    mdi_->viewport()->removeEventFilter(this);
}

void MainWindow::createActions() {
    newAccount_ = makeAction(this, "&Nuovo conto...", "Crea un conto nuovo");
    connect(newAccount_, &QAction::triggered, this, &MainWindow::newAccountRequested);
    openAccount_ = makeAction(this, "&Apri conto...", "Apre un conto esistente");
    // The menu command asks to open an account without naming one; recent-account entries name
    // theirs.
    connect(openAccount_, &QAction::triggered, this, [this] { emit openAccountRequested({}); });
    closeAccount_ = makeAction(this, "C&hiudi conto", "Conclude la sessione di lavoro su un conto");
    // Closing the active subwindow goes through AccountWindow::closeEvent, so it can be refused
    // like any other close.
    connect(closeAccount_, &QAction::triggered, mdi_, &QMdiArea::closeActiveSubWindow);
    copyAccount_ = makeAction(this, "&Copia conto...", "Copia un conto");
    connect(copyAccount_, &QAction::triggered, this, &MainWindow::copyAccountRequested);
    deleteAccount_ = makeAction(this, "&Elimina conto...", "Elimina un conto");
    connect(deleteAccount_, &QAction::triggered, this, &MainWindow::deleteAccountRequested);
    printerSetup_ = makeAction(this, "&Imposta stampante...", "Seleziona la stampante");
    connect(printerSetup_, &QAction::triggered, this, [this] { ui::showPrinterSetup(this); });
    categories_ = makeAction(this, "&Tabella causali...", "Modifica la tabella delle causali");
    connect(categories_, &QAction::triggered, this, &MainWindow::categoriesRequested);
    about_ = makeAction(this, "&Informazioni", "Visualizza informazioni sul programma");
    connect(about_, &QAction::triggered, this, &MainWindow::about);
}

// Emits the given signal with the active account window, or does nothing when no subwindow is
// active or the active one is not an account.
void MainWindow::onAccountWindow(void (MainWindow::*signal)(AccountWindow*)) {
    if (AccountWindow* window = activeAccountWindow()) emit(this->*signal)(window);
}

void MainWindow::createAccountActions() {
    struct Item {
        QAction** action;
        const char* text;
        const char* tip;
        QKeySequence shortcut;
        void (MainWindow::*signal)(AccountWindow*);
    };
    // Each entry gives the member to fill, the texts, a shortcut (none when empty) and the signal
    // its action emits with the active account window.
    const Item items[] = {
        {&newMovement_, "&Nuovo movimento...", "Aggiunge un nuovo movimento", QKeySequence("Alt+N"),
         &MainWindow::newMovementRequested},
        {&editMovement_,
         "&Modifica movimento...\tInvio",
         "Modifica un movimento",
         {},
         &MainWindow::editMovementRequested},
        {&generalData_,
         "&Dati generali...",
         "Modifica dati generali e password del conto",
         {},
         &MainWindow::generalDataRequested},
        {&parameters_,
         "&Parametri...",
         "Imposta i parametri del conto",
         {},
         &MainWindow::parametersRequested},
        {&chequeBooks_,
         "&Libretti assegni...",
         "Gestisce l'elenco dei libretti assegni",
         {},
         &MainWindow::chequeBooksRequested},
        {&search_, "&Ricerca movimenti", "Ricerca uno o più movimenti", QKeySequence("Alt+R"),
         &MainWindow::searchRequested},
        {&balance_, "&Saldo movimenti", "Mostra e stampa il saldo corrente", QKeySequence("Alt+S"),
         &MainWindow::balanceRequested},
        {&totals_, "&Totali generali", "Mostra e stampa i totali generali del conto",
         QKeySequence("Alt+T"), &MainWindow::totalsRequested},
        {&interest_,
         "S&calare e interessi...",
         "Calcola lo scalare per valuta, gli interessi e l'imposta di bollo di un periodo",
         {},
         &MainWindow::interestRequested},
        {&chart_,
         "&Grafico del conto...",
         "Mostra e stampa il saldo per valuta e i movimenti mensili di un periodo",
         {},
         &MainWindow::chartRequested},
        {&issuedCheques_,
         "&Assegni emessi",
         "Mostra e stampa l'elenco degli assegni emessi",
         {},
         &MainWindow::issuedChequesRequested},
        {&importMovements_, "&Importa movimenti...",
         "Importa i movimenti dall'estratto conto della banca", QKeySequence("Ctrl+I"),
         &MainWindow::importRequested},
        {&importRules_,
         "Re&gole di importazione...",
         "Elenca, sposta ed elimina le regole del conto per le importazioni",
         {},
         &MainWindow::importRulesRequested},
        {&reconcile_, "Ri&concilia con estratto conto...",
         "Confronta i movimenti del conto con l'estratto conto della banca", QKeySequence("Ctrl+R"),
         &MainWindow::reconcileRequested},
    };
    for (const Item& item : items) {
        *item.action = makeAction(this, item.text, item.tip, item.shortcut);
        // Copied out of the loop's entry: the lambda outlives the local array, so it must hold the
        // member pointer itself.
        const auto signal = item.signal;
        connect(*item.action, &QAction::triggered, this,
                [this, signal] { onAccountWindow(signal); });
    }
    // Deleting is done here rather than by a signal: the active window's deleteMovement makes its
    // own checks.
    deleteMovement_ =
        makeAction(this, "&Elimina movimento...", "Elimina un movimento", QKeySequence("Alt+E"));
    connect(deleteMovement_, &QAction::triggered, this, [this] {
        if (AccountWindow* window = activeAccountWindow()) window->deleteMovement();
    });

    cascade_ = makeAction(this, "&Sovrapponi", "Dispone le finestre sovrapponendole");
    connect(cascade_, &QAction::triggered, mdi_, &QMdiArea::cascadeSubWindows);
    tileVertical_ = makeAction(this, "Affianca &verticale", "Affianca le finestre verticalmente");
    // Affianca verticale sets the windows side by side, each a full-height column, which tile
    // calls Qt::Horizontal.
    connect(tileVertical_, &QAction::triggered, this, [this] { tile(Qt::Horizontal); });
    tileHorizontal_ =
        makeAction(this, "Affianca &orizzontale", "Affianca le finestre orizzontalmente");
    connect(tileHorizontal_, &QAction::triggered, this, [this] { tile(Qt::Vertical); });
    minimiseAll_ = makeAction(this, "&Iconizza tutto", "Riduce tutte le finestre ad icona");
    connect(minimiseAll_, &QAction::triggered, this, [this] {
        for (QMdiSubWindow* sub : mdi_->subWindowList())
            sub->showMinimized();
    });
    arrangeIcons_ = makeAction(this, "&Disponi icone", "Allinea le icone");
    connect(arrangeIcons_, &QAction::triggered, this, &MainWindow::arrangeIcons);
    closeAll_ = makeAction(this, "&Chiudi tutto", "Chiude tutte le finestre");
    // Each account window can refuse (Esc held), so some may stay open.
    connect(closeAll_, &QAction::triggered, mdi_, &QMdiArea::closeAllSubWindows);
}

void MainWindow::createMenus() {
    fileMenu_ = menuBar()->addMenu("&File");
    fileMenu_->addAction(newAccount_);
    fileMenu_->addAction(openAccount_);
    fileMenu_->addAction(closeAccount_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(copyAccount_);
    fileMenu_->addAction(deleteAccount_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(printerSetup_);
    // Recent accounts go after this separator, which shows only while there are entries.
    recentSeparator_ = fileMenu_->addSeparator();
    recentSeparator_->setVisible(false);

    QMenu* edit = menuBar()->addMenu("&Modifica");
    edit->addActions({newMovement_, editMovement_, deleteMovement_});
    edit->addSeparator();
    edit->addActions({importMovements_, importRules_, reconcile_});
    edit->addSeparator();
    edit->addActions({generalData_, parameters_, chequeBooks_});
    QMenu* view = menuBar()->addMenu("V&isualizza");
    view->addAction(search_);
    view->addSeparator();
    view->addActions({balance_, totals_, issuedCheques_});
    view->addSeparator();
    view->addActions({interest_, chart_});
    menuBar()->addMenu("Servi&zio")->addAction(categories_);
    windowMenu_ = menuBar()->addMenu("Finestr&a");
    // The window menu is rebuilt each time it opens, so its list of windows is current.
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainWindow::updateWindowMenu);
    menuBar()->addMenu("&?")->addAction(about_);
    // These three menus are hidden while no account window is active.
    accountMenus_ = {edit, view, windowMenu_};
}

void MainWindow::createToolBars() {
    auto* bar = addToolBar("Pulsanti");
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    setContextMenuPolicy(Qt::NoContextMenu);  // no toolbar-hiding menu on the frame either
    struct Button {
        QAction* action;
        const char* icon;
        const char* caption;
        const char* tip;
    };
    // Each toolbar button has an action of its own, with a short caption and tip, that triggers
    // the menu action; it copies that action's status tip so the status bar shows the same text.
    for (const Button& b : {Button{newAccount_, "NUOVO", "Nuovo", "Nuovo conto"},
                            Button{openAccount_, "APRI", "Apri", "Apri conto"}}) {
        auto* button = new QToolButton(bar);
        auto* action = new QAction(ui::programIcon(b.icon), b.caption, button);
        action->setToolTip(b.tip);
        action->setStatusTip(b.action->statusTip());
        connect(action, &QAction::triggered, b.action, &QAction::trigger);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(kButtonWidth, kButtonHeight);
        button->setAutoRaise(true);
        bar->addWidget(button);
    }
}

void MainWindow::createStatusBar() {
    setStatusBar(new MainStatusBar(this));
}

std::vector<AccountWindow*> MainWindow::accountWindows() const {
    std::vector<AccountWindow*> windows;
    // Subwindows holding anything other than an AccountWindow are left out.
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (auto* window = qobject_cast<AccountWindow*>(sub->widget())) windows.push_back(window);
    return windows;
}

AccountWindow* MainWindow::activeAccountWindow() const {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    // Null when no subwindow is active or the active one is not an account window.
    return sub ? qobject_cast<AccountWindow*>(sub->widget()) : nullptr;
}

AccountWindow* MainWindow::addAccountWindow(const std::string& basePath, support::WorkArea& table) {
    // Taken before adding, since the new subwindow can become the active one.
    QMdiSubWindow* previous = mdi_->activeSubWindow();
    // Created without a parent; addSubWindow wraps it in a QMdiSubWindow that takes it over.
    auto* window = new AccountWindow(basePath, table);
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    sub->setWindowIcon(window->windowIcon());
    // So that eventFilter sees this subwindow's state changes, for its minimised tooltip.
    sub->installEventFilter(this);
    // The bar's buttons trigger the same actions as the menus and shortcuts, so each request takes
    // one path.
    connect(window, &AccountWindow::newMovementRequested, newMovement_, &QAction::trigger);
    connect(window, &AccountWindow::editRequested, editMovement_, &QAction::trigger);
    connect(window, &AccountWindow::deleteRequested, deleteMovement_, &QAction::trigger);
    connect(window, &AccountWindow::searchRequested, search_, &QAction::trigger);
    connect(window, &AccountWindow::balanceRequested, balance_, &QAction::trigger);
    connect(window, &AccountWindow::totalsRequested, totals_, &QAction::trigger);
    connect(window, &AccountWindow::chequesRequested, issuedCheques_, &QAction::trigger);
    connect(window, &AccountWindow::importRequested, importMovements_, &QAction::trigger);
    // The size is stored when the account window starts closing, while the subwindow still has its
    // geometry.
    connect(window, &AccountWindow::closing, this, [this, sub] { rememberWindowSize(*sub); });
    const auto remembered = support::accountWindowSize(userFile_);
    // An empty size when none is remembered, which makes placeAccountWindow fall back to the size
    // hint.
    sub->setProperty(kWantedProperty,
                     remembered ? QSize(remembered->width, remembered->height) : QSize());
    // Shown before placing, so the subwindow's frame size is known and can be added to the hint.
    sub->show();
    // Each new window a title bar below and right of the one that was active.
    QPoint at;
    // Only a normal previous window sets the offset; otherwise the new one starts at (0, 0). With
    // the previous one at (30, 30) and a 24-pixel title bar, the new one goes to (54, 54).
    if (previous && !previous->isMinimized() && !previous->isMaximized()) {
        const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        at = previous->pos() + QPoint(step, step);
    }
    placeAccountWindow(sub, at);
    // Maximised after placing, so its normal geometry is the placed one.
    if (remembered && remembered->maximised) sub->showMaximized();
    window->setFocus();
    return window;
}

// The size is the wanted one, or else the widget's hint plus the frame, capped to the viewport; a
// rect that does not fit at `at` moves to the top-left. In an 800 by 600 viewport, a wanted 900 by
// 700 becomes 800 by 600 and goes to (0, 0).
void MainWindow::placeAccountWindow(QMdiSubWindow* sub, QPoint at) {
    const QRect area = mdi_->viewport()->rect();
    QSize size = sub->property(kWantedProperty).toSize();
    if (!size.isValid()) size = sub->widget()->sizeHint() + sub->size() - sub->widget()->size();
    size = size.boundedTo(area.size());
    if (!area.contains(QRect(at, size))) at = area.topLeft();
    sub->setGeometry(QRect(at, size));
    // Records the geometry the program set, which refitAccountWindows compares with and
    // rememberWindowSize falls back on.
    sub->setProperty(kPlacedProperty, sub->geometry());
}

void MainWindow::rememberWindowSize(const QMdiSubWindow& sub) {
    // A minimised window leaves the stored size as it was.
    if (sub.isMinimized()) return;
    QSize normal = sub.size();
    if (sub.isMaximized()) {
        // A maximised window comes back to the size it had before.
        const auto before = support::accountWindowSize(userFile_);
        normal = before ? QSize(before->width, before->height)
                        : sub.property(kPlacedProperty).toRect().size();
    }
    // Stores the normal size with the maximised flag, so the next account window opens the same
    // way.
    support::rememberAccountWindowSize(userFile_,
                                       {normal.width(), normal.height(), sub.isMaximized()});
}

// Only windows still at the geometry the program gave them are placed again, at their own
// position. The wanted size leads, so a window shrunk by a small workspace grows back when the
// workspace widens.
void MainWindow::refitAccountWindows() {
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->isMinimized() || sub->isMaximized()) continue;
        if (sub->geometry() == sub->property(kPlacedProperty).toRect())
            placeAccountWindow(sub, sub->pos());
    }
}

// Two kinds of watched object: the viewport, for resizes, and each account subwindow, for state
// changes. Every event goes on to the base class; none is consumed.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdi_->viewport() && event->type() == QEvent::Resize) {
        refitAccountWindows();
    } else if (event->type() == QEvent::WindowStateChange) {
        // A minimised window shows only the start of its title, the folder all accounts share:
        // its tooltip names the account.
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        auto* account = sub ? qobject_cast<AccountWindow*>(sub->widget()) : nullptr;
        if (account)
            sub->setToolTip(sub->isMinimized()
                                ? account->accountName() + '\n' + account->windowTitle()
                                : QString());
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::updateMenus() {
    // Also runs when the area loses its last active window. Disabling the actions, not only hiding
    // the menus, stops their shortcuts too.
    const bool accountActive = activeAccountWindow() != nullptr;
    closeAccount_->setVisible(accountActive);
    for (QMenu* menu : accountMenus_)
        menu->menuAction()->setVisible(accountActive);
    for (QAction* action : {newMovement_, editMovement_, deleteMovement_, generalData_, parameters_,
                            chequeBooks_, search_, balance_, totals_, issuedCheques_,
                            importMovements_, importRules_, reconcile_, interest_, chart_})
        action->setEnabled(accountActive);
}

void MainWindow::updateWindowMenu() {
    // Rebuilt from the fixed commands, then one numbered entry per subwindow with the active one
    // checked; picking an entry activates that subwindow.
    windowMenu_->clear();
    windowMenu_->addActions({cascade_, tileVertical_, tileHorizontal_});
    windowMenu_->addSeparator();
    windowMenu_->addActions({minimiseAll_, arrangeIcons_});
    windowMenu_->addSeparator();
    windowMenu_->addAction(closeAll_);
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (windows.isEmpty()) return;
    windowMenu_->addSeparator();
    auto* group = new QActionGroup(windowMenu_);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows[i];
        QAction* action =
            windowMenu_->addAction(QString("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
        action->setCheckable(true);
        action->setChecked(sub == mdi_->activeSubWindow());
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, sub] { mdi_->setActiveSubWindow(sub); });
    }
}

// Side by side (Qt::Horizontal) or one above the other (Qt::Vertical), the open windows only.
void MainWindow::tile(Qt::Orientation orientation) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (!sub->isMinimized()) windows.append(sub);
    if (windows.isEmpty()) return;
    const QRect area = mdi_->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        // showNormal first, so a maximised window takes the new geometry.
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            // Integer division: three windows in 1000 pixels get 333 each, leaving 1 pixel free.
            const int width = area.width() / count;
            windows[i]->setGeometry(i * width, 0, width, area.height());
        } else {
            const int height = area.height() / count;
            windows[i]->setGeometry(0, i * height, area.width(), height);
        }
    }
}

// Lines minimised windows up along the viewport's bottom from the left, each as wide as it is;
// there is no wrapping into a second row.
void MainWindow::arrangeIcons() {
    int x = 0;
    const int bottom = mdi_->viewport()->height();
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (!sub->isMinimized()) continue;
        sub->move(x, bottom - sub->height());
        x += sub->width();
    }
}

void MainWindow::loadRecentAccounts() {
    // Reads the stored list and shows it in the File menu.
    showRecentAccounts(accounts::RecentAccounts(userFile_).load());
}

void MainWindow::rememberAccount(const std::string& basePath) {
    // Saves the path into the list and shows the list as saved.
    showRecentAccounts(accounts::RecentAccounts(userFile_).save(basePath));
}

void MainWindow::showRecentAccounts(const std::vector<std::string>& entries) {
    // deleteLater keeps an action alive until control returns to the event loop, so one whose
    // triggered signal led here is not destroyed under it.
    for (QAction* action : recentActions_) {
        fileMenu_->removeAction(action);
        action->deleteLater();
    }
    recentActions_.clear();
    recentSeparator_->setVisible(!entries.empty());
    for (const std::string& entry : entries) {
        // The menu shows the name as Qt can; the request carries the name's own bytes.
        auto* action = new QAction(QString::fromStdString(entry), fileMenu_);
        action->setStatusTip("Apre questo conto");
        connect(action, &QAction::triggered, this,
                [this, entry] { emit openAccountRequested(entry); });
        fileMenu_->addAction(action);
        recentActions_.push_back(action);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Each account window's closeEvent runs here, storing its size and closing its table.
    mdi_->closeAllSubWindows();
    if (!mdi_->subWindowList().isEmpty()) {
        event->ignore();  // an account window refused (Esc held)
        return;
    }
    event->accept();
}

void MainWindow::about() {
    support::INFOS(support::kProgramTitle, support::kProgramVersion);
}

}  // namespace zup::app
