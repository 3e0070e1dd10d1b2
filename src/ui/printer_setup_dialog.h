#pragma once

#include <QDialog>
#include <QList>
#include <QPageLayout>
#include <QPageSize>

class QComboBox;
class QRadioButton;

namespace zup::ui {

// "Imposta stampante": the printer, paper and orientation every job on the current printer
// uses. It offers the printers the preview offers, the built-in "PDF" one among them, and
// starts from the shared set-up.
class PrinterSetupDialog : public QDialog {
    Q_OBJECT

  public:
    explicit PrinterSetupDialog(QWidget* parent = nullptr);

    QComboBox* printerList() const { return printer_; }
    QComboBox* paperList() const { return paper_; }
    QRadioButton* orientationButton(QPageLayout::Orientation orientation) const;

    // Makes the choice the shared set-up.
    void apply() const;

  private:
    void showPapers(const QPageSize& wanted);

    QComboBox* printer_ = nullptr;
    QComboBox* paper_ = nullptr;
    QList<QPageSize> papers_;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
};

}  // namespace zup::ui
