#include "reports/tprinter.h"

#include <utility>

#include "reports/page_grid.h"
#include "support/message_service.h"
#include "support/storage/error_rule.h"
#include "support/storage/work_areas.h"

namespace zup::reports {

TPrinter::TPrinter(std::string document, bool preview, std::string model)
    : document_(std::move(document)), model_(std::move(model)), preview_(preview) {
    PrintPlatform* platform = printPlatform();
    if (platform) device_ = platform->openPrinter(model_);
    if (!device_) {
        support::POPMSG("Impossibile trovare la stampante " + model_ + ".",
                        support::MessageKind::Info);
        return;
    }
    model_ = device_->name();
    if (!preview_) {
        documentStarted_ = device_->startDocument(document_);
        // A spooler that refuses the document leaves nothing to draw on.
        if (!documentStarted_) {
            device_.reset();
            return;
        }
    }
    progress_ = platform->openProgress(document_, [this] { cancelled_ = true; });
    const support::WorkArea& shown = support::currentArea();
    if (shown.used()) remembered_ = RememberedRecord{shown.alias(), shown.recno()};
}

TPrinter::~TPrinter() {
    // A report abandoned by an error still gives the active window back; going back to the
    // remembered record may fail again, and that failure has already been told.
    try {
        End();
    } catch (const support::AbortSignal&) {
    }
}

PrintFont TPrinter::CreateFont(std::string family, int points, bool bold, bool italic) const {
    PrintFont font;
    font.family = std::move(family);
    font.height = points * nLogPixelY() / 72;
    font.bold = bold;
    font.italic = italic;
    return font;
}

void TPrinter::StartPage() {
    if (!device_ || cancelled_ || ended_) return;
    if (progress_) progress_->showPage(page_);
    if (cancelled_) return;
    current_ = RecordedPage{};
    current_.items.reserve(lastPageItems_);
    pageOpen_ = true;
    drawX_ = drawY_ = 0;
}

void TPrinter::EndPage() {
    if (pageOpen_) {
        pageOpen_ = false;
        lastPageItems_ = current_.items.size();
        if (preview_)
            pages_.push_back(std::move(current_));
        else if (!cancelled_)
            device_->printPage(current_);
        current_ = RecordedPage{};
    }
    ++page_;
}

void TPrinter::record(PageItem item) {
    current_.items.push_back(std::move(item));
}

void TPrinter::Say(int top, int left, std::string_view text, const PrintFont& font,
                   const SayStyle& style) {
    if (!drawing()) return;
    const int width = textWidth(font, text);
    record(
        TextItem{left, top, std::string(text), font, style.color, style.background, style.align});
    switch (style.align) {
        case Align::Left:
            drawX_ = left + width;
            break;
        case Align::Right:
            drawX_ = left;
            break;
        case Align::Centre:
            drawX_ = left + width - width / 2;
            break;
    }
    drawY_ = top;
}

void TPrinter::SayAtCurrent(std::string_view text, const PrintFont& font, const SayStyle& style) {
    SayStyle left = style;
    left.align = Align::Left;
    Say(drawY_, drawX_, text, font, left);
}

void TPrinter::Line(int top, int left, int bottom, int right, const Pen& pen) {
    if (drawing()) record(LineItem{top, left, bottom, right, pen});
}

void TPrinter::FillRect(int top, int left, int bottom, int right, Rgb brush) {
    if (drawing()) record(RectItem{top, left, bottom, right, brush});
}

void TPrinter::SayFooter(const PrintFont& font) {
    const double saved = SETPROW();
    SETPROW(63 * rowHeight(*this));
    PrintTextOptions centred;
    centred.centre = true;
    PRINTTXT({"- " + std::to_string(page_) + " -"}, *this, font, centred);
    SETPROW(saved);
}

void TPrinter::Preview() {
    if (preview_ && device_ && !ended_) {
        closeProgress();
        if (!pages_.empty() && printPlatform()) printPlatform()->preview(*this);
    }
    // Ending here also gives input back to the window the job disabled when there was
    // nothing to show.
    End();
}

void TPrinter::closeProgress() {
    progress_.reset();
}

void TPrinter::End() {
    if (ended_) return;
    ended_ = true;
    closeProgress();
    if (documentStarted_ && device_) device_->endDocument();
    device_.reset();
    pages_.clear();
    pageOpen_ = false;
    // A report walks the table the account window shows; the window finds its record again,
    // whatever area is selected by now.
    if (!remembered_) return;
    if (support::WorkArea* area = support::findArea(remembered_->alias))
        support::underErrorRule([&] { area->goTo(remembered_->recno); });
}

int TPrinter::nHorzRes() const {
    return device_ ? device_->horzRes() : 0;
}
int TPrinter::nVertRes() const {
    return device_ ? device_->vertRes() : 0;
}
int TPrinter::nLogPixelY() const {
    return device_ ? device_->logPixelsY() : 0;
}

int TPrinter::textWidth(const PrintFont& font, std::string_view text) const {
    return device_ ? device_->textWidth(font, text) : 0;
}

PaperGeometry TPrinter::paper() const {
    return device_ ? device_->paper() : PaperGeometry{};
}

}  // namespace zup::reports
