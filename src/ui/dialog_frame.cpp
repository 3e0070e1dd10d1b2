#include "ui/dialog_frame.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace zup::ui {

namespace {

// Icon, close box and the margins around them and the caption, in title-bar heights.
constexpr int kTitleBarRoom = 4;

}  // namespace

void useDialogFrame(QWidget& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

int titleBarWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + kTitleBarRoom * metrics.height();
}

}  // namespace zup::ui
