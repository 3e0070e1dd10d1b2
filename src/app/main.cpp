#include <QApplication>

#include "app/main_window.h"
#include "ui/italian_locale.h"
#include "ui/print_qt_platform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZUP - Brivatta");
    zup::ui::installItalianLocale(app);
    zup::ui::installPrintPlatform();
    zup::app::MainWindow window("USER.USR");
    window.showMaximized();
    window.loadRecentAccounts();
    return app.exec();
}
