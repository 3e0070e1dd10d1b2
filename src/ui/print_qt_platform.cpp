#include "ui/print_qt_platform.h"

#include <QApplication>
#include <QPrinter>

#include "ui/preview_window.h"
#include "ui/print_progress_window.h"
#include "ui/print_qt_device.h"
#include "ui/print_shared_printer.h"

namespace zup::ui {

std::unique_ptr<reports::PrintDevice> QtPrintPlatform::openPrinter(const std::string& name) {
    if (name.empty()) return std::make_unique<QtPrintDevice>(sharedPrinter());
    auto printer = printerNamed(QString::fromStdString(name));
    if (!printer) return nullptr;
    return std::make_unique<QtPrintDevice>(std::move(printer));
}

std::unique_ptr<reports::PrintProgress> QtPrintPlatform::openProgress(
    const std::string& documentName, std::function<void()> onCancel) {
    // A modal dialog is the window the user works in, even before the desktop has made it the
    // active one.
    jobOwner_ = QApplication::activeModalWidget();
    if (!jobOwner_) jobOwner_ = QApplication::activeWindow();
    return std::make_unique<QtPrintProgress>(QString::fromStdString(documentName),
                                             std::move(onCancel), jobOwner_);
}

void QtPrintPlatform::preview(reports::TPrinter& job) {
    PreviewWindow window(job);
    window.exec(jobOwner_ ? jobOwner_.data() : QApplication::activeWindow());
}

bool QtPrintPlatform::setup() {
    return showPrinterSetup(QApplication::activeWindow());
}

void QtPrintPlatform::setLandscape(bool landscape) {
    setSharedLandscape(landscape);
}

void installPrintPlatform() {
    static QtPrintPlatform platform;
    reports::setPrintPlatform(&platform);
}

}  // namespace zup::ui
