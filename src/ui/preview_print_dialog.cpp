#include "ui/preview_print_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "support/message_service.h"
#include "ui/dialog_buttons.h"
#include "ui/form_widgets.h"

namespace zup::ui {

namespace {

QLineEdit* digitField(int value, QWidget* parent) {
    auto* field = new QLineEdit(QString::number(value), parent);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), field));
    field->setAlignment(Qt::AlignRight);
    field->setMaximumWidth(60);
    return field;
}

}  // namespace

PreviewPrintDialog::PreviewPrintDialog(const QStringList& printers, const QString& jobPrinter,
                                       int pageCount, QWidget* parent)
    : QDialog(parent), pageCount_(pageCount) {
    setWindowTitle("Stampa");
    auto* printerBox = new QGroupBox("Stampante", this);
    printer_ = new QComboBox(printerBox);
    QStringList items = printers;
    items.sort();
    printer_->addItem(QString());
    printer_->addItems(items);
    printer_->setCurrentIndex(std::max(0, printer_->findText(jobPrinter)));
    (new QVBoxLayout(printerBox))->addWidget(printer_);

    auto* rangeBox = new QGroupBox("Intervallo di stampa", this);
    all_ = new QRadioButton("Tutte", rangeBox);
    current_ = new QRadioButton("Pagina corrente", rangeBox);
    selection_ = new QRadioButton("Selezione", rangeBox);
    all_->setChecked(true);
    first_ = digitField(1, rangeBox);
    last_ = digitField(pageCount, rangeBox);
    auto* rangeLayout = new QGridLayout(rangeBox);
    rangeLayout->addWidget(all_, 0, 0, 1, 5);
    rangeLayout->addWidget(current_, 1, 0, 1, 5);
    rangeLayout->addWidget(selection_, 2, 0);
    rangeLayout->addWidget(new QLabel("da", rangeBox), 2, 1);
    rangeLayout->addWidget(first_, 2, 2);
    rangeLayout->addWidget(new QLabel("a", rangeBox), 2, 3);
    rangeLayout->addWidget(last_, 2, 4);
    for (QRadioButton* button : {all_, current_, selection_})
        connect(button, &QRadioButton::toggled, this, &PreviewPrintDialog::enablePageFields);
    enablePageFields();

    copies_ = digitField(1, this);
    auto* copiesLayout = new QHBoxLayout;
    copiesLayout->addWidget(new QLabel("Copie:", this));
    copiesLayout->addWidget(copies_);
    copiesLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addWidget(rangeBox);
    layout->addLayout(copiesLayout);
    layout->addLayout(confirmCancelButtons(this));
}

QRadioButton* PreviewPrintDialog::rangeButton(reports::PrintRequest::Range range) const {
    switch (range) {
        case reports::PrintRequest::Range::All:
            return all_;
        case reports::PrintRequest::Range::CurrentPage:
            return current_;
        case reports::PrintRequest::Range::Selection:
            return selection_;
    }
    return all_;
}

void PreviewPrintDialog::enablePageFields() {
    first_->setEnabled(selection_->isChecked());
    last_->setEnabled(selection_->isChecked());
}

reports::PrintRequest PreviewPrintDialog::request() const {
    reports::PrintRequest request;
    request.printer = printer_->currentText().toStdString();
    request.range = selection_->isChecked() ? reports::PrintRequest::Range::Selection
                    : current_->isChecked() ? reports::PrintRequest::Range::CurrentPage
                                            : reports::PrintRequest::Range::All;
    request.first = first_->text().toInt();
    request.last = last_->text().toInt();
    request.copies = copies_->text().toInt();
    return request;
}

QWidget* PreviewPrintDialog::fieldOf(int id) const {
    if (id == reports::kFirstPageField) return first_;
    if (id == reports::kLastPageField) return last_;
    return printer_;
}

void PreviewPrintDialog::accept() {
    if (const auto failing = reports::failingPrintField(request(), pageCount_)) {
        QWidget* field = fieldOf(*failing);
        field->setFocus();
        showAlarm(field, true);
        support::POPMSG("Campo non valido.", support::MessageKind::Info);
        showAlarm(field, false);
        field->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace zup::ui
