// The renderer as the module the command line loads to write a PDF: its own QGuiApplication on
// the offscreen platform, so that it needs no display and ignores whatever QT_QPA_PLATFORM says.
#include "reports/render_module.h"

#include <QGuiApplication>
#include <exception>

#include "render/pdf_writer.h"
#include "render/print_font.h"

namespace {

using zup::reports::PdfDocument;
using zup::reports::PrintFont;

QGuiApplication* application = nullptr;

// The command line's standard error is for its own messages, in Italian. Qt's warnings (no
// runtime folder without a desktop session, fonts it falls back from) tell the user nothing
// about the PDF, whose failures the command reports itself.
void dropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

bool start() {
    if (application) return true;
    qInstallMessageHandler(dropQtMessage);
    // Qt keeps argc and argv for the life of the application.
    static int argc = 3;
    static char name[] = "zup-cli", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    try {
        application = new QGuiApplication(argc, argv);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

int textWidth(const PrintFont& font, std::string_view utf8) {
    try {
        return zup::render::textWidth(font, utf8);
    } catch (const std::exception&) {
        return 0;
    }
}

bool writePdf(const PdfDocument& document, const std::string& path) {
    try {
        return zup::render::writePdf(document, path);
    } catch (const std::exception&) {
        return false;
    }
}

void stop() {
    delete application;
    application = nullptr;
}

constexpr zup::reports::RenderModule kModule{zup::reports::kRenderModuleVersion, start, textWidth,
                                             writePdf, stop};

}  // namespace

extern "C" __attribute__((visibility("default"))) const zup::reports::RenderModule*
zup_render_module() {
    return &kModule;
}
