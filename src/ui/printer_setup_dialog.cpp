#include "ui/printer_setup_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/dialog_buttons.h"
#include "ui/print_shared_printer.h"

namespace zup::ui {

PrinterSetupDialog::PrinterSetupDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Imposta stampante");
    const QPrinter& shared = sharedPrinter();

    auto* printerBox = new QGroupBox("Stampante", this);
    printer_ = new QComboBox(printerBox);
    // Wide enough for a spooler's long queue names, and for the caption in the title bar.
    printer_->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
    printer_->addItems(printerNames());
    printer_->setCurrentIndex(std::max(0, printer_->findText(printerName(shared))));
    (new QFormLayout(printerBox))->addRow("Nome:", printer_);

    auto* paperBox = new QGroupBox("Carta", this);
    paper_ = new QComboBox(paperBox);
    (new QFormLayout(paperBox))->addRow("Formato:", paper_);
    showPapers(shared.pageLayout().pageSize());
    connect(printer_, &QComboBox::currentTextChanged, this,
            [this] { showPapers(papers_.value(paper_->currentIndex())); });

    auto* orientationBox = new QGroupBox("Orientamento", this);
    portrait_ = new QRadioButton("Verticale", orientationBox);
    landscape_ = new QRadioButton("Orizzontale", orientationBox);
    orientationButton(shared.pageLayout().orientation())->setChecked(true);
    auto* orientationLayout = new QHBoxLayout(orientationBox);
    orientationLayout->addWidget(portrait_);
    orientationLayout->addWidget(landscape_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addWidget(paperBox);
    layout->addWidget(orientationBox);
    layout->addLayout(confirmCancelButtons(this));
}

QRadioButton* PrinterSetupDialog::orientationButton(QPageLayout::Orientation orientation) const {
    return orientation == QPageLayout::Landscape ? landscape_ : portrait_;
}

// The papers of the printer chosen now, keeping the one shown when this printer has it too.
void PrinterSetupDialog::showPapers(const QPageSize& wanted) {
    papers_ = paperSizes(printer_->currentText());
    paper_->clear();
    int shown = 0;
    for (int i = 0; i < papers_.size(); ++i) {
        paper_->addItem(papers_[i].name());
        if (papers_[i].isEquivalentTo(wanted)) shown = i;
    }
    paper_->setCurrentIndex(shown);
}

void PrinterSetupDialog::apply() const {
    const QPageLayout::Orientation orientation =
        landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    setSharedPrinter(printer_->currentText(), papers_.value(paper_->currentIndex()), orientation);
}

}  // namespace zup::ui
