#include "app/main_window.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

#include "app/main_status_bar.h"
#include "app/program_settings.h"
#include "app/recent_accounts.h"
#include "support/message_service.h"
#include "ui/print_shared_printer.h"

namespace zup::app {

namespace {

constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 60;

QAction* makeAction(QObject* parent, const char* text, const char* statusTip) {
    auto* action = new QAction(QString::fromUtf8(text), parent);
    action->setStatusTip(QString::fromUtf8(statusTip));
    return action;
}

}  // namespace

MainWindow::MainWindow(std::string userFile, QWidget* parent)
    : QMainWindow(parent), userFile_(std::move(userFile)) {
    setWindowTitle(kProgramTitle);
    setWindowIcon(QIcon(":/icons/ICONA.svg"));
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
}

void MainWindow::createActions() {
    newAccount_ = makeAction(this, "&Nuovo conto...", "Crea un conto nuovo");
    connect(newAccount_, &QAction::triggered, this, &MainWindow::newAccountRequested);
    openAccount_ = makeAction(this, "&Apri conto...", "Apre un conto esistente");
    connect(openAccount_, &QAction::triggered, this, [this] { emit openAccountRequested({}); });
    copyAccount_ = makeAction(this, "&Copia conto...", "Copia un conto");
    connect(copyAccount_, &QAction::triggered, this, &MainWindow::copyAccountRequested);
    deleteAccount_ = makeAction(this, "&Elimina conto...", "Elimina un conto");
    connect(deleteAccount_, &QAction::triggered, this, &MainWindow::deleteAccountRequested);
    printerSetup_ = makeAction(this, "&Imposta stampante...", "Seleziona la stampante");
    connect(printerSetup_, &QAction::triggered, this, &MainWindow::printerSetup);
    categories_ = makeAction(this, "&Tabella causali...", "Modifica la tabella delle causali");
    connect(categories_, &QAction::triggered, this, &MainWindow::categoriesRequested);
    about_ = makeAction(this, "&Informazioni", "Visualizza informazioni sul programma");
    connect(about_, &QAction::triggered, this, &MainWindow::about);
}

void MainWindow::createMenus() {
    fileMenu_ = menuBar()->addMenu("&File");
    fileMenu_->addAction(newAccount_);
    fileMenu_->addAction(openAccount_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(copyAccount_);
    fileMenu_->addAction(deleteAccount_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(printerSetup_);
    recentSeparator_ = fileMenu_->addSeparator();
    recentSeparator_->setVisible(false);

    menuBar()->addMenu("&Servizio")->addAction(categories_);
    menuBar()->addMenu("&?")->addAction(about_);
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
    for (const Button& b : {Button{newAccount_, "NUOVO", "Nuovo", "Nuovo conto"},
                            Button{openAccount_, "APRI", "Apri", "Apri conto"}}) {
        auto* button = new QToolButton(bar);
        auto* action = new QAction(QIcon(QString(":/icons/%1.svg").arg(b.icon)), b.caption, button);
        action->setToolTip(b.tip);
        action->setStatusTip(b.action->statusTip());
        connect(action, &QAction::triggered, b.action, &QAction::trigger);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(kButtonWidth, kButtonHeight);
        bar->addWidget(button);
    }
}

void MainWindow::createStatusBar() { setStatusBar(new MainStatusBar(this)); }

void MainWindow::loadRecentAccounts() { showRecentAccounts(RecentAccounts(userFile_).load()); }

void MainWindow::rememberAccount(const std::string& basePath) {
    showRecentAccounts(RecentAccounts(userFile_).save(basePath));
}

void MainWindow::showRecentAccounts(const std::vector<std::string>& entries) {
    for (QAction* action : recentActions_) {
        fileMenu_->removeAction(action);
        action->deleteLater();
    }
    recentActions_.clear();
    recentSeparator_->setVisible(!entries.empty());
    for (const std::string& entry : entries) {
        const QString path = QString::fromStdString(entry);
        auto* action = new QAction(path, fileMenu_);
        action->setStatusTip("Apre questo conto");
        connect(action, &QAction::triggered, this, [this, path] { emit openAccountRequested(path); });
        fileMenu_->addAction(action);
        recentActions_.push_back(action);
    }
}

void MainWindow::printerSetup() { ui::showPrinterSetup(this); }

void MainWindow::about() {
    support::POPMSG(std::string(kProgramTitle) + ";Versione: " + kProgramVersion, 1,
                    "Informazioni");
}

}  // namespace zup::app
