#include "ui/key_state.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace zup::ui {

namespace {
QPointer<KeyState> watcher;
}

void KeyState::install() {
    if (watcher) return;
    watcher = new KeyState(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

bool KeyState::isHeld(int key) {
    return watcher && watcher->held_.contains(key);
}

bool KeyState::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->isAutoRepeat()) break;
            if (event->type() == QEvent::KeyPress)
                held_.insert(key->key());
            else
                held_.remove(key->key());
            break;
        }
        // A key released while another application had the focus never reaches us.
        case QEvent::ApplicationDeactivate:
            held_.clear();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zup::ui
