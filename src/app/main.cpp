#include <QTimer>
#include <optional>
#include <string>

#include "app/application.h"
#include "app/main_window.h"
#include "app/shell.h"
#include "app/termination.h"
#include "support/program.h"
#include "support/storage/errors.h"
#include "ui/icons.h"
#include "ui/italian_locale.h"
#include "ui/print_qt_platform.h"
#include "ui/qt_user_port.h"

namespace {

std::optional<std::string> argument(int argc, char* argv[], int n) {
    if (n >= argc) return std::nullopt;
    return std::string(argv[n]);
}

}  // namespace

int main(int argc, char* argv[]) {
    zup::app::Application app(argc, argv);
    QApplication::setApplicationName("ZUP - Brivatta");
    zup::ui::installItalianLocale(app);
    zup::ui::useProgramIconForEveryWindow();
    zup::ui::QtUserPort port;
    zup::ui::installPrintPlatform();
    zup::app::quitOnTerminationSignals();
    if (!zup::support::startUp()) return 1;

    int result = 0;
    {
        zup::app::MainWindow window(zup::support::userFile());
        zup::app::Shell shell(window);
        window.showMaximized();
        window.loadRecentAccounts();
        const auto file = argument(argc, argv, 1);
        const auto password = argument(argc, argv, 2);
        QTimer::singleShot(0, &window, [&] { shell.openFromCommandLine(file, password); });
        // An unknown error ends the program as closing it does: every event loop ends, the
        // account windows close their tables and the session ends.
        zup::support::setProgramExit([](int code) { QApplication::exit(code); });
        result = app.exec();
        zup::support::setProgramExit(nullptr);
    }
    zup::support::shutDown();
    return result;
}
