/*
 * Makes Italian (Italy) the default locale and installs Qt's base translations for it, owned by
 * the application. If the translation file does not load, the translator is deleted and false is
 * returned.
 */
#include "ui/italian_locale.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zup::ui {

bool installItalianLocale(QApplication& app) {
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    QLocale::setDefault(italian);
    auto* translator = new QTranslator(&app);
    if (!translator->load(italian, "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return app.installTranslator(translator);
}

}  // namespace zup::ui
