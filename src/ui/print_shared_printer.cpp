#include "ui/print_shared_printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "ui/printer_setup_dialog.h"

namespace zup::ui {

namespace {

void makeVirtual(QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(false);
}

// The virtual printer is there only when the system has none of its own.
bool isVirtualPrinterName(const QString& name) {
    return QPrinterInfo::availablePrinterNames().isEmpty() && name == kVirtualPrinterName;
}

QString systemDefaultPrinter() {
    const QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
    if (!fallback.isNull()) return fallback.printerName();
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return names.isEmpty() ? QString() : names.first();
}

}  // namespace

std::unique_ptr<QPrinter> virtualPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    makeVirtual(*printer);
    return printer;
}

QPrinter& sharedPrinter() {
    static QPrinter* printer = [] {
        auto* created = new QPrinter(QPrinter::HighResolution);
        const QString name = systemDefaultPrinter();
        if (name.isEmpty())
            makeVirtual(*created);
        else
            created->setPrinterName(name);
        return created;
    }();
    return *printer;
}

QString printerName(const QPrinter& printer) {
    return isVirtualPrinter(printer) ? QString(kVirtualPrinterName) : printer.printerName();
}

bool isVirtualPrinter(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat;
}

QStringList printerNames() {
    QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty()) names << kVirtualPrinterName;
    names.sort();
    return names;
}

std::unique_ptr<QPrinter> printerNamed(const QString& name) {
    if (isVirtualPrinterName(name)) return virtualPrinter();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) return nullptr;
    printer->setPrinterName(name);
    // Orientation is the one choice of the shared set-up that reports rely on.
    printer->setPageOrientation(sharedPrinter().pageLayout().orientation());
    return printer;
}

QList<QPageSize> paperSizes(const QString& name) {
    if (isVirtualPrinterName(name)) {
        return {QPageSize(QPageSize::A4), QPageSize(QPageSize::A3), QPageSize(QPageSize::A5),
                QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal)};
    }
    QList<QPageSize> sizes = QPrinterInfo::printerInfo(name).supportedPageSizes();
    if (sizes.isEmpty()) sizes << QPageSize(QPageSize::A4);
    return sizes;
}

void setSharedPrinter(const QString& name, const QPageSize& paper,
                      QPageLayout::Orientation orientation) {
    QPrinter& printer = sharedPrinter();
    if (isVirtualPrinterName(name)) {
        makeVirtual(printer);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
    }
    if (paper.isValid()) printer.setPageSize(paper);
    printer.setPageOrientation(orientation);
}

bool showPrinterSetup(QWidget* parent) {
    PrinterSetupDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.apply();
    return true;
}

void setSharedLandscape(bool landscape) {
    sharedPrinter().setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

}  // namespace zup::ui
