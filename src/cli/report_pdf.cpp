#include "cli/report_pdf.h"

#include <iostream>

#include "cli/pdf_print_platform.h"
#include "cli/render_module_loader.h"
#include "support/storage/error_rule.h"

namespace zup::cli {

int writeReportPdf(const std::string& file, const std::optional<std::string>& password,
                   const std::string& pdf, const std::function<bool(OpenedAccount&)>& print) {
    // Loaded before the account is touched: without it there is nothing to print with.
    const LoadedRenderer renderer;
    bool written = false;
    if (renderer.module()) {
        support::guarded([&] {
            const auto account = openAccountFile(file, password);
            if (!account) return;
            PdfPrintPlatform platform(*renderer.module(), pdf);
            written = print(*account) && platform.written();
        });
    }
    if (written) return 0;
    std::cerr << "PDF non creato: " << pdf << '\n';
    return 1;
}

}  // namespace zup::cli
