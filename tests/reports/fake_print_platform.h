#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "reports/print_platform.h"
#include "reports/tprinter.h"

namespace zup::testing {

// What a fake printer received when printing straight away.
struct PrinterLog {
    std::vector<std::string> documents;
    std::vector<reports::RecordedPage> printed;
    int documentsEnded = 0;
};

// A printer with round sizes: 60 device units per grid column, 100 per grid row, 600 dpi,
// and every character 50 units wide.
class FakePrintDevice : public reports::PrintDevice {
  public:
    FakePrintDevice(std::string name, PrinterLog& log, std::pair<int, int> size, bool landscape)
        : name_(std::move(name)), log_(log), size_(size), landscape_(landscape) {}
    std::string name() const override { return name_; }
    int horzRes() const override { return landscape_ ? size_.second : size_.first; }
    int vertRes() const override { return landscape_ ? size_.first : size_.second; }
    int logPixelsY() const override { return 600; }
    reports::PaperGeometry paper() const override { return {}; }
    int textWidth(const reports::PrintFont&, std::string_view utf8) const override;
    bool startDocument(const std::string& name) override;
    void printPage(const reports::RecordedPage& page) override { log_.printed.push_back(page); }
    void endDocument() override { ++log_.documentsEnded; }

  private:
    std::string name_;
    PrinterLog& log_;
    std::pair<int, int> size_;
    bool landscape_;
};

// A print platform for logic tests: printers by name from a fixed set, a progress window that
// lets a test cancel at a given page, and a preview that records what it was shown.
class FakePrintPlatform : public reports::PrintPlatform {
  public:
    FakePrintPlatform();  // installs itself
    ~FakePrintPlatform() override;

    std::set<std::string> printers{"Ufficio", "PDF"};
    std::string current = "Ufficio";
    bool landscape = false;
    std::pair<int, int> size{4800, 6600};  // portrait width and height
    PrinterLog log;
    std::vector<int> progressPages;  // every page number the progress window showed
    int openProgressWindows = 0;
    std::optional<int> cancelAtPage{};  // the user presses "Annulla" while this page starts
    std::vector<std::vector<reports::RecordedPage>> previews;  // pages each preview showed
    bool confirmSetup = true;
    int setups = 0;

    std::unique_ptr<reports::PrintDevice> openPrinter(const std::string& name) override;
    std::unique_ptr<reports::PrintProgress> openProgress(const std::string& document,
                                                         std::function<void()> onCancel) override;
    void preview(reports::TPrinter& job) override { previews.push_back(job.pages()); }
    bool setup() override;
    void setLandscape(bool on) override { landscape = on; }
};

}  // namespace zup::testing
