#pragma once

#include <QDialog>

#include "reports/print_range.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace zup::ui {

// The preview's "Stampa" dialog: printer, range and copies. Confirming runs the field checks
// and stays open on the first field that fails.
class PreviewPrintDialog : public QDialog {
    Q_OBJECT

  public:
    PreviewPrintDialog(const QStringList& printers, const QString& jobPrinter, int pageCount,
                       QWidget* parent = nullptr);

    reports::PrintRequest request() const;

    QComboBox* printerList() const { return printer_; }
    QRadioButton* rangeButton(reports::PrintRequest::Range range) const;
    QLineEdit* firstField() const { return first_; }
    QLineEdit* lastField() const { return last_; }
    QLineEdit* copiesField() const { return copies_; }

  public slots:
    void accept() override;

  private:
    QWidget* fieldOf(int id) const;
    void enablePageFields();

    int pageCount_;
    QComboBox* printer_ = nullptr;
    QRadioButton* all_ = nullptr;
    QRadioButton* current_ = nullptr;
    QRadioButton* selection_ = nullptr;
    QLineEdit* first_ = nullptr;
    QLineEdit* last_ = nullptr;
    QLineEdit* copies_ = nullptr;
};

}  // namespace zup::ui
