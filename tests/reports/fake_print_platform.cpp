/*
 * Backs the print platform used by logic tests. Constructing FakePrintPlatform installs it, and
 * destroying it clears the installation, so it serves one test's scope. Printers come from its
 * name set, each progress window counts itself and records pages, and setup only counts calls.
 */
#include "reports/fake_print_platform.h"

#include "support/text_codec.h"

namespace zup::testing {

namespace {

class FakeProgress : public reports::PrintProgress {
  public:
    FakeProgress(FakePrintPlatform& platform, std::function<void()> onCancel)
        : platform_(platform), onCancel_(std::move(onCancel)) {
        // The constructor and destructor keep openProgressWindows equal to the number of windows
        // alive.
        ++platform_.openProgressWindows;
    }
    ~FakeProgress() override { --platform_.openProgressWindows; }
    void showPage(int page) override {
        platform_.progressPages.push_back(page);
        // Runs the job's cancel callback when the page chosen by the test starts.
        if (platform_.cancelAtPage == page) onCancel_();
    }

  private:
    FakePrintPlatform& platform_;
    std::function<void()> onCancel_;
};

}  // namespace

int FakePrintDevice::textWidth(const reports::PrintFont&, std::string_view utf8) const {
    // Width depends on the character count measured by utf8Length, not on the byte count.
    return 50 * static_cast<int>(support::utf8Length(utf8));
}

bool FakePrintDevice::startDocument(const std::string& name) {
    log_.documents.push_back(name);
    return true;
}

FakePrintPlatform::FakePrintPlatform() {
    reports::setPrintPlatform(this);
}
FakePrintPlatform::~FakePrintPlatform() {
    reports::setPrintPlatform(nullptr);
}

std::unique_ptr<reports::PrintDevice> FakePrintPlatform::openPrinter(const std::string& name) {
    // An empty name means the current printer, and a name not in printers gives nullptr. Landscape
    // applies only when the current printer is opened by an empty name.
    const std::string chosen = name.empty() ? current : name;
    if (!printers.contains(chosen)) return nullptr;
    return std::make_unique<FakePrintDevice>(chosen, log, size, name.empty() && landscape);
}

std::unique_ptr<reports::PrintProgress> FakePrintPlatform::openProgress(
    const std::string&, std::function<void()> onCancel) {
    return std::make_unique<FakeProgress>(*this, std::move(onCancel));
}

bool FakePrintPlatform::setup() {
    ++setups;
    return confirmSetup;
}

}  // namespace zup::testing
