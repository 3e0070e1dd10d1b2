#include "ui/preview_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include "reports/tprinter.h"
#include "ui/icons.h"
#include "ui/preview_mail.h"
#include "ui/preview_page_view.h"
#include "ui/preview_pdf.h"
#include "ui/preview_print_dialog.h"
#include "ui/preview_printing.h"
#include "ui/print_shared_printer.h"

namespace zup::ui {

PreviewWindow::PreviewWindow(reports::TPrinter& job, QWidget* parent)
    : QMainWindow(parent), job_(job) {
    setWindowTitle(QApplication::applicationName() + " - " +
                   QString::fromStdString(job.document()));
    view_ = new PreviewPageView(job.pages(), QSizeF(job.nHorzRes(), job.nVertRes()), this);
    setCentralWidget(view_);
    createToolBar();
    statusBar()->addWidget(new QLabel("Anteprima di stampa", this));
    connect(view_, &PreviewPageView::pageChanged, this, &PreviewWindow::showPageIndicator);
    showPageIndicator();
}

PreviewWindow::~PreviewWindow() {
    showOwners();
}

void PreviewWindow::createToolBar() {
    QToolBar* bar = addToolBar("Anteprima");
    bar->setMovable(false);
    bar->setIconSize(QSize(32, 32));
    const auto add = [this, bar](const char* bitmap, const char* tip, auto slot) {
        QAction* action = bar->addAction(programIcon(bitmap), tip);
        action->setObjectName(bitmap);
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, slot);
    };
    add("TOP", "Prima pagina", [this] { view_->setPage(1); });
    add("PREVIOUS", "Pagina precedente", [this] { view_->setPage(view_->page() - 1); });
    add("NEXT", "Pagina successiva", [this] { view_->setPage(view_->page() + 1); });
    add("BOTTOM", "Ultima pagina", [this] { view_->setPage(view_->pageCount()); });
    add("ZOOM", "Zoom", [this] { view_->toggleZoom(); });
    bar->addSeparator();
    add("PRINT", "Stampa documento", [this] { print(); });
    add("SAVEPDF", "Salva come PDF", [this] { savePdf(); });
    add("SENDMAIL", "Invia PDF per email", [this] { sendMail(); });
    bar->addSeparator();
    add("EXIT", "Esci dall'anteprima di stampa", [this] { close(); });
    bar->addSeparator();
    indicator_ = new QLabel(bar);
    indicator_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(indicator_);
}

QAction* PreviewWindow::command(const QString& bitmap) const {
    return findChild<QAction*>(bitmap);
}

QString PreviewWindow::pageIndicator() const {
    return indicator_->text();
}

void PreviewWindow::showPageIndicator() {
    indicator_->setText(QString("Pagina: %1 di %2").arg(view_->page()).arg(view_->pageCount()));
}

void PreviewWindow::print() {
    PreviewPrintDialog dialog(printerNames(), QString::fromStdString(job_.printerName()),
                              view_->pageCount(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    printFromPreview(job_, dialog.request(), view_->page());
}

void PreviewWindow::savePdf() {
    ui::savePdf(job_);
}

void PreviewWindow::sendMail() {
    sendPdfByMail(job_);
}

void PreviewWindow::hideOwners(QWidget* owner) {
    for (QWidget* window = owner ? owner->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window == this || !window->isVisible()) continue;
        hidden_.push_back({window, window->pos()});
        window->hide();
    }
}

void PreviewWindow::showOwners() {
    for (auto it = hidden_.rbegin(); it != hidden_.rend(); ++it) {
        if (!it->window) continue;
        // Placed by its frame again: shown as it is, the window manager would put its frame
        // where the window's inside had been, a frame's width and a title bar lower.
        if (!(it->window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            it->window->move(it->framePosition);
        it->window->show();
    }
    hidden_.clear();
}

void PreviewWindow::exec(QWidget* owner) {
    hideOwners(owner);
    setWindowModality(Qt::ApplicationModal);
    showMaximized();
    view_->setFocus();
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    hide();
    showOwners();
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    if (loop_) loop_->quit();
    event->accept();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

int execAcrossPreviews(QDialog& dialog) {
    // When the dialog goes at once after a question shown over it, the window manager may give
    // the focus back to neither of them nor to the window below, and the keys then reach no
    // window until a click: the window that was active is made active again.
    const QPointer<QWidget> below = QApplication::activeWindow();
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    loop.exec(QEventLoop::DialogExec);
    dialog.hide();
    if (below && below != &dialog && below->isVisible()) below->activateWindow();
    return dialog.result();
}

}  // namespace zup::ui
