#include "ui/print_progress_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "ui/icons.h"

namespace zup::ui {

PrintProgressWindow::PrintProgressWindow(const QString& documentName,
                                         std::function<void()> onCancel, QWidget* owner)
    : disabled_(owner) {
    setWindowTitle(documentName);
    setFont(QFont("Arial", 11));
    setModal(false);
    auto* picture = new QToolButton(this);
    picture->setIcon(programIcon("PRINT"));
    picture->setIconSize(QSize(32, 32));
    picture->setAutoRaise(true);
    picture->setFocusPolicy(Qt::NoFocus);
    page_ = new QLabel(this);
    auto* cancel = new QPushButton("&Annulla", this);
    connect(cancel, &QPushButton::clicked, this, [onCancel] { onCancel(); });
    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 2, 1);
    layout->addWidget(new QLabel("Sto stampando la pagina n.:", this), 0, 1);
    layout->addWidget(page_, 0, 2);
    layout->addWidget(cancel, 1, 1, 1, 2, Qt::AlignCenter);
    if (disabled_) disabled_->setEnabled(false);
    show();
}

PrintProgressWindow::~PrintProgressWindow() {
    if (disabled_) disabled_->setEnabled(true);
}

void PrintProgressWindow::setPage(int page) {
    page_->setText(QString::number(page));
}

QString PrintProgressWindow::pageText() const {
    return page_->text();
}

QtPrintProgress::QtPrintProgress(const QString& documentName, std::function<void()> onCancel,
                                 QWidget* owner)
    : window_(documentName, std::move(onCancel), owner) {}

void QtPrintProgress::showPage(int page) {
    window_.setPage(page);
    QApplication::processEvents();
}

}  // namespace zup::ui
