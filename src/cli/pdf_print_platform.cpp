#include "cli/pdf_print_platform.h"

#include <vector>

#include "reports/tprinter.h"
#include "ui/preview_pdf.h"

namespace zup::cli {

namespace {

class SilentProgress : public reports::PrintProgress {
  public:
    void showPage(int) override {}
};

}  // namespace

PdfPrintPlatform::PdfPrintPlatform(std::string pdfFile) : pdfFile_(std::move(pdfFile)) {
    reports::setPrintPlatform(this);
}

PdfPrintPlatform::~PdfPrintPlatform() {
    reports::setPrintPlatform(nullptr);
}

std::unique_ptr<reports::PrintProgress> PdfPrintPlatform::openProgress(const std::string&,
                                                                       std::function<void()>) {
    return std::make_unique<SilentProgress>();
}

void PdfPrintPlatform::preview(reports::TPrinter& job) {
    std::vector<int> pages;
    for (int page = 1; page <= static_cast<int>(job.pages().size()); ++page)
        pages.push_back(page);
    written_ = ui::writePdf(job, pages, pdfFile_);
}

}  // namespace zup::cli
