#pragma once

#include <QPainter>
#include <memory>

#include "reports/print_platform.h"

class QPrinter;

namespace zup::ui {

// A Qt printer as the device of a print job: the shared set-up's printer (borrowed) or one
// opened by name (owned).
class QtPrintDevice : public reports::PrintDevice {
  public:
    explicit QtPrintDevice(QPrinter& shared);
    explicit QtPrintDevice(std::unique_ptr<QPrinter> owned);
    ~QtPrintDevice() override;

    QPrinter& printer() const { return *printer_; }

    std::string name() const override;
    int horzRes() const override;
    int vertRes() const override;
    int logPixelsY() const override;
    reports::PaperGeometry paper() const override;
    int textWidth(const reports::PrintFont& font, std::string_view utf8) const override;
    bool startDocument(const std::string& documentName) override;
    void printPage(const reports::RecordedPage& page) override;
    void endDocument() override;

  private:
    std::unique_ptr<QPrinter> owned_;
    QPrinter* printer_;
    QPainter painter_;
    bool firstPage_ = true;
};

}  // namespace zup::ui
