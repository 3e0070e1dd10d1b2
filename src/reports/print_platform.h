#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "reports/recorded_page.h"

namespace zup::reports {

class TPrinter;

// Where the printable area sits on the sheet, so that a PDF of the pages keeps the paper and
// the margins of the printer they were laid out for.
struct PaperGeometry {
    double widthMm = 210, heightMm = 297;  // the sheet as it lies (orientation applied)
    double printableLeftMm = 0, printableTopMm = 0;
    double printableWidthMm = 210, printableHeightMm = 297;
};

// An open printer. Sizes are those of its printable area in device units.
class PrintDevice {
  public:
    virtual ~PrintDevice() = default;
    virtual std::string name() const = 0;
    virtual int horzRes() const = 0;
    virtual int vertRes() const = 0;
    virtual int logPixelsY() const = 0;
    virtual PaperGeometry paper() const = 0;
    // Width of a text in the font, in device units.
    virtual int textWidth(const PrintFont& font, std::string_view utf8) const = 0;

    // Printing straight away: one spooler document, one printer page per recorded page.
    virtual bool startDocument(const std::string& documentName) = 0;
    virtual void printPage(const RecordedPage& page) = 0;
    virtual void endDocument() = 0;
};

// The small window a job shows while it runs. It takes input away from the window that was
// active until it is destroyed, and calls the cancel action when the user asks to stop.
class PrintProgress {
  public:
    virtual ~PrintProgress() = default;
    // Shows the page number and lets pending window events run, so that a cancel request
    // arrives here.
    virtual void showPage(int page) = 0;
};

// What report printing needs of the windowing system. The desktop program installs one at
// start-up; without it no printer can be opened and every job is harmless.
class PrintPlatform {
  public:
    virtual ~PrintPlatform() = default;
    // The printer of the shared set-up when the name is empty, else the printer of that name;
    // null when it cannot be opened.
    virtual std::unique_ptr<PrintDevice> openPrinter(const std::string& name) = 0;
    virtual std::unique_ptr<PrintProgress> openProgress(const std::string& documentName,
                                                        std::function<void()> onCancel) = 0;
    // Shows the preview of the job's recorded pages; returns when the user closes it.
    virtual void preview(TPrinter& job) = 0;
    // The printer set-up dialog on the shared set-up; true when the user confirmed.
    virtual bool setup() = 0;
    virtual void setLandscape(bool landscape) = 0;
};

PrintPlatform* printPlatform();
void setPrintPlatform(PrintPlatform* platform);

// The shared printer set-up every job on the current printer uses.
bool PSETUP();
void PRNLANDSCAPE();
void PRNPORTRAIT();

}  // namespace zup::reports
