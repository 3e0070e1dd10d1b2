#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

namespace zup::testing {

// Shows a window and makes it the active one, so that focus and keys behave as on a desktop.
inline bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Runs `action` as soon as the next modal dialog is up (a message box, a form run by exec).
template <typename Action>
void whenModalShows(Action action) {
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && QTest::qWaitForWindowActive(modal)) {
            action(modal);
        } else {
            whenModalShows(action);
        }
    });
}

}  // namespace zup::testing
