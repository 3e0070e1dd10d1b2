#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "reports/print_platform.h"

class QLabel;

namespace zup::ui {

// The small window of a running print job: the page being printed and "Annulla". It takes
// input away from the window the job was started from, which gets it back when the job ends.
class PrintProgressWindow : public QDialog {
    Q_OBJECT

  public:
    PrintProgressWindow(const QString& documentName, std::function<void()> onCancel,
                        QWidget* owner);
    ~PrintProgressWindow() override;

    void setPage(int page);
    QString pageText() const;

  protected:
    // Esc does not close it: only "Annulla" stops the job.
    void reject() override {}

  private:
    QLabel* page_ = nullptr;
    QPointer<QWidget> disabled_;
};

// The job's view of the window.
class QtPrintProgress : public reports::PrintProgress {
  public:
    QtPrintProgress(const QString& documentName, std::function<void()> onCancel, QWidget* owner);
    void showPage(int page) override;
    PrintProgressWindow& window() { return window_; }

  private:
    PrintProgressWindow window_;
};

}  // namespace zup::ui
