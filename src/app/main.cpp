#include <QApplication>
#include <QMessageBox>

#include "ui/italian_locale.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZUP - Brivatta");
    zup::ui::installItalianLocale(app);
    QMessageBox::information(nullptr, "ZUP - Brivatta",
                             "La finestra principale non è ancora disponibile in questa versione.");
    return 0;
}
