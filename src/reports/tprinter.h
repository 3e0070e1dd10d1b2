#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/print_platform.h"
#include "reports/recorded_page.h"

namespace zup::reports {

struct SayStyle {
    Rgb color = kBlack;
    std::optional<Rgb> background{};  // set: opaque background of that colour
    Align align = Align::Left;
};

// One document on one printer, page by page: printed straight away, or recorded for the
// preview. Without a device, or once cancelled, every drawing operation does nothing, so a
// report's code can always run to its end.
class TPrinter {
  public:
    // An empty printer name asks for the printer of the shared set-up.
    explicit TPrinter(std::string document = {}, bool preview = false, std::string model = {});
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // A font of `points` points for this job's device.
    PrintFont CreateFont(std::string family, int points, bool bold = false,
                         bool italic = false) const;

    void StartPage();
    void EndPage();
    // A text whose top is at `top`; `left` is its left end, right end or centre by alignment.
    void Say(int top, int left, std::string_view text, const PrintFont& font,
             const SayStyle& style = {});
    // A text at the drawing position, where the last text of the page ended.
    void SayAtCurrent(std::string_view text, const PrintFont& font, const SayStyle& style = {});
    void Line(int top, int left, int bottom, int right, const Pen& pen = {});
    void FillRect(int top, int left, int bottom, int right, Rgb brush);
    // "- N -" centred on the page, on the row below the 63rd.
    void SayFooter(const PrintFont& font);
    // Shows the recorded pages and ends the job when the preview closes.
    void Preview();
    void End();
    void Cancel() { cancelled_ = true; }

    int nHorzRes() const;
    int nVertRes() const;
    int nLogPixelY() const;
    int textWidth(const PrintFont& font, std::string_view text) const;
    PaperGeometry paper() const;

    bool hasDevice() const { return device_ != nullptr; }
    bool cancelled() const { return cancelled_; }
    bool ended() const { return ended_; }
    const std::string& document() const { return document_; }
    const std::string& printerName() const { return model_; }
    int page() const { return page_; }
    const std::vector<RecordedPage>& pages() const { return pages_; }
    PrintDevice* device() const { return device_.get(); }

  private:
    bool drawing() const { return device_ && !cancelled_ && pageOpen_ && !ended_; }
    void record(PageItem item);
    void closeProgress();

    std::string document_;
    std::string model_;
    std::unique_ptr<PrintDevice> device_;
    int page_ = 1;
    bool preview_ = false;
    std::vector<RecordedPage> pages_;
    RecordedPage current_;
    // Pages of a report hold about as many items each: a new page takes room for as many as
    // the last one, instead of moving its items every time the list doubles.
    std::size_t lastPageItems_ = 0;
    bool pageOpen_ = false;
    std::unique_ptr<PrintProgress> progress_;
    bool cancelled_ = false;
    bool documentStarted_ = false;
    bool ended_ = false;
    int drawX_ = 0, drawY_ = 0;  // where the last text ended
    // The table the job was started on and its record, put back when the job ends.
    struct RememberedRecord {
        std::string alias;
        std::uint32_t recno;
    };
    std::optional<RememberedRecord> remembered_{};
};

}  // namespace zup::reports
