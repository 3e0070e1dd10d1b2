#pragma once

#include <QPointer>
#include <QWidget>

#include "reports/print_platform.h"

namespace zup::ui {

// Report printing on Qt: printers through Qt's print support (CUPS on Linux, or the virtual
// PDF printer), the progress window, the preview window and the shared set-up.
class QtPrintPlatform : public reports::PrintPlatform {
  public:
    std::unique_ptr<reports::PrintDevice> openPrinter(const std::string& name) override;
    std::unique_ptr<reports::PrintProgress> openProgress(const std::string& documentName,
                                                         std::function<void()> onCancel) override;
    void preview(reports::TPrinter& job) override;
    bool setup() override;
    void setLandscape(bool landscape) override;

  private:
    // The window that was active when the running job started: the preview hides it.
    QPointer<QWidget> jobOwner_;
};

// Installs the Qt platform for the rest of the run.
void installPrintPlatform();

}  // namespace zup::ui
