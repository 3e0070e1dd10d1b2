#pragma once

#include <string>

#include "ui/print_qt_platform.h"

namespace zup::cli {

// Report printing without a screen: the same printers and pages as the program, but no
// progress window, and the preview writes every recorded page into one PDF file instead.
class PdfPrintPlatform : public ui::QtPrintPlatform {
  public:
    explicit PdfPrintPlatform(std::string pdfFile);  // installs itself
    ~PdfPrintPlatform() override;

    std::unique_ptr<reports::PrintProgress> openProgress(const std::string& documentName,
                                                         std::function<void()> onCancel) override;
    void preview(reports::TPrinter& job) override;
    bool written() const { return written_; }

  private:
    std::string pdfFile_;
    bool written_ = false;
};

}  // namespace zup::cli
