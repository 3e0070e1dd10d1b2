#include "ui/icons.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QImage>
#include <QPixmap>

#include "ui/message_box.h"

namespace {

// Counts the pixels a bitmap actually paints.
int paintedPixels(const QImage& image) {
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    return painted;
}

TEST(Icons, EveryNamedBitmapIsThere) {
    const QStringList names = {"NUOVO",    "APRI",    "AGGIUNGI", "ELIMINA", "RICERCA", "SALDO",
                               "TOTALI",   "ASSEGNI", "ENTRATA",  "USCITA",  "PRINT",   "SAVEPDF",
                               "SENDMAIL", "TOP",     "PREVIOUS", "NEXT",    "BOTTOM",  "ZOOM",
                               "EXIT",     "ICONA",   "VELT",     "IMPORTA"};
    QStringList shipped = zup::ui::programIconNames();
    shipped.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(shipped, expected);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QIcon icon = zup::ui::programIcon(name);
        ASSERT_FALSE(icon.isNull());
        EXPECT_GT(paintedPixels(icon.pixmap(QSize(32, 32)).toImage()), 32 * 32 / 8);
    }
    EXPECT_TRUE(zup::ui::programIcon("NESSUNO").isNull());
}

TEST(Icons, HighDensityScreensGetFullResolution) {
    const QIcon icon = zup::ui::programIcon("PRINT");
    const QPixmap sharp = icon.pixmap(QSize(32, 32), 2.0);
    EXPECT_EQ(sharp.size(), QSize(64, 64));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    // Drawn at 64 pixels, not an enlarged 32-pixel picture: its edges stay fine.
    const QPixmap large = icon.pixmap(QSize(64, 64));
    EXPECT_EQ(sharp.toImage().convertToFormat(QImage::Format_ARGB32),
              large.toImage().convertToFormat(QImage::Format_ARGB32));
}

}  // namespace

namespace {

TEST(Icons, WindowsThatSetNoIconCarryTheProgramsOwn) {
    zup::ui::useProgramIconForEveryWindow();
    const QImage program = zup::ui::programIcon("ICONA").pixmap(QSize(16, 16)).toImage();
    auto box =
        zup::ui::makeMessageBox(zup::support::MessageKind::Info, "Attenzione", "Fatto.", nullptr);
    QFileDialog files;
    for (QWidget* window : std::initializer_list<QWidget*>{box.get(), &files}) {
        SCOPED_TRACE(window->metaObject()->className());
        EXPECT_EQ(window->windowIcon().pixmap(QSize(16, 16)).toImage(), program);
    }
}

}  // namespace
