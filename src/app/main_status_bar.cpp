/*
 * A status bar whose permanent labels show Caps Lock, Num Lock, the date and the time, polled by a
 * timer every 250 ms. The label of a lock key that is off shows blank.
 */
#include "app/main_status_bar.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#include "app/keyboard_state.h"

namespace zup::app {

namespace {

QLabel* indicator(QWidget* parent, const QString& sample) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    // Sized to its widest text plus 12 pixels, so a label keeps its width when its text is
    // cleared.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(sample) + 12);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

}  // namespace

MainStatusBar::MainStatusBar(QWidget* parent) : QStatusBar(parent) {
    capsLock_ = indicator(this, "MAIUSC");
    numLock_ = indicator(this, "NUM");
    date_ = indicator(this, "00/00/0000");
    time_ = indicator(this, "00:00:00");
    for (QLabel* label : {capsLock_, numLock_, date_, time_})
        addPermanentWidget(label);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MainStatusBar::refresh);
    timer->start(250);
    // Reads once at once, so the labels are not empty for the first quarter second.
    refresh();
}

void MainStatusBar::refresh() {
    const KeyboardState keys = readKeyboardState();
    capsLock_->setText(keys.capsLock ? "MAIUSC" : "");
    numLock_->setText(keys.numLock ? "NUM" : "");
    const QDateTime now = QDateTime::currentDateTime();
    date_->setText(now.toString("dd/MM/yyyy"));
    time_->setText(now.toString("HH:mm:ss"));
}

}  // namespace zup::app
