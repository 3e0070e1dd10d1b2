/*
 * Runs the program from its command line to its exit code: process-wide services, start-up, the
 * main window with its shell, the command-line account once the event loop runs, and shut-down.
 * The window and shell sit in an inner block, so both are destroyed before shutDown runs.
 */
#include "app/program_run.h"

#include <QTimer>
#include <optional>
#include <string>

#include "app/application.h"
#include "app/main_window.h"
#include "app/shell.h"
#include "app/termination.h"
#include "support/program.h"
#include "ui/icons.h"
#include "ui/italian_locale.h"
#include "ui/print_qt_platform.h"
#include "ui/qt_user_port.h"

namespace zup::app {

namespace {

std::optional<std::string> argument(int argc, char* argv[], int n) {
    if (n >= argc) return std::nullopt;
    return std::string(argv[n]);
}

}  // namespace

int runProgram(int argc, char* argv[], std::function<void()> opened) {
    Application app(argc, argv);
    QApplication::setApplicationName("ZUP - Brivatta");
    ui::installItalianLocale(app);
    ui::useProgramIconForEveryWindow();
    ui::QtUserPort port;
    ui::installPrintPlatform();
    quitOnTerminationSignals();
    // A failed start-up ends the run with exit code 1 before any window exists.
    if (!support::startUp()) return 1;

    int result = 0;
    {
        MainWindow window(support::userFile());
        Shell shell(window);
        window.showMaximized();
        window.loadRecentAccounts();
        const auto file = argument(argc, argv, 1);
        const auto password = argument(argc, argv, 2);
        // Deferred to the event loop's first turn, after the window is shown and the recent list
        // is loaded; `opened` waits one turn more, after the account has opened.
        QTimer::singleShot(0, &window, [&] {
            shell.openFromCommandLine(file, password);
            if (opened) QTimer::singleShot(0, &window, opened);
        });
        // An unknown error ends the program as closing it does: every event loop ends, the
        // account windows close their tables and the session ends.
        support::setProgramExit([](int code) { QApplication::exit(code); });
        result = app.exec();
        support::setProgramExit(nullptr);
    }
    support::shutDown();
    return result;
}

}  // namespace zup::app
