#include "ui/dialog_frame.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace zup::ui {

namespace {

// The icon, the three boxes some window managers add whatever a dialog asks, and the margins
// around them and the caption, in title-bar heights.
constexpr int kTitleBarRoom = 6;

}  // namespace

void useDialogFrame(QWidget& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void useResizableDialogFrame(QWidget& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint);
}

int titleBarWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + kTitleBarRoom * metrics.height();
}

}  // namespace zup::ui
