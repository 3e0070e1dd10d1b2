#include "ui/icons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

// The resources are compiled into a static library: registering them by hand keeps the linker
// from dropping them when nothing else refers to them.
static void registerIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace zup::ui {

namespace {

const QString kIconFolder = QStringLiteral(":/icons/");

void ensureRegistered() {
    static const bool registered = (registerIconResources(), true);
    (void)registered;
}

}  // namespace

QIcon programIcon(const QString& name) {
    ensureRegistered();
    const QString path = kIconFolder + name + QStringLiteral(".svg");
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

QStringList programIconNames() {
    ensureRegistered();
    QStringList names;
    for (const QString& file : QDir(kIconFolder).entryList({QStringLiteral("*.svg")}, QDir::Files))
        names << QFileInfo(file).completeBaseName();
    return names;
}

void useProgramIconForEveryWindow() {
    QApplication::setWindowIcon(programIcon(QStringLiteral("ICONA")));
}

}  // namespace zup::ui
