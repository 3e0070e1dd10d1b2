/*
 * Places the bar's tool buttons by hand at fixed positions, left to right from nextX_. It paints
 * the balance text and the note itself, to the right of the last button.
 */
#include "app/balance_bar.h"

#include <QPainter>
#include <QToolButton>
#include <algorithm>

#include "ui/icons.h"

namespace zup::app {

namespace {

constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 60;
constexpr int kGroupGap = 10;
constexpr QPoint kBalancePosition(340, 25);
constexpr QColor kBalanceColour(64, 64, 64);
constexpr int kNoteGap = 6;

}  // namespace

BalanceBar::BalanceBar(std::function<QString()> balanceText, QWidget* parent)
    : QWidget(parent), balanceText_(std::move(balanceText)) {
    // 60-pixel buttons placed 2 pixels down leave 2 pixels free below.
    setFixedHeight(kButtonHeight + 4);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QToolButton* BalanceBar::addButton(const QString& icon, const QString& caption, const QString& tip,
                                   bool newGroup) {
    // Each button takes 50 pixels and a new group 10 more: the account window's seven buttons,
    // three of them starting groups, end at x = 4 + 7·50 + 3·10 = 384.
    if (newGroup) nextX_ += kGroupGap;
    auto* button = new QToolButton(this);
    button->setIcon(ui::programIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setText(caption);
    button->setToolTip(tip);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(nextX_, 2, kButtonWidth, kButtonHeight);
    nextX_ += kButtonWidth;
    return button;
}

void BalanceBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font("Segoe UI");
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kBalanceColour);
    const int baseline = kBalancePosition.y() + QFontMetrics(font).ascent();
    // A repaint reached while balanceText_ runs draws the text shown before, without asking for it
    // again.
    if (!painting_) {
        painting_ = true;
        shown_ = balanceText_();
        painting_ = false;
    }
    // At its place of old, unless the buttons added since reach it.
    const int x = std::max(kBalancePosition.x(), nextX_ + kGroupGap);
    painter.drawText(QPoint(x, baseline), shown_);
    if (note_.isEmpty()) return;
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QPoint(x, baseline + QFontMetrics(font).height() + kNoteGap), note_);
}

void BalanceBar::setNote(const QString& note) {
    // An unchanged note causes no repaint.
    if (note == note_) return;
    note_ = note;
    update();
}

}  // namespace zup::app
