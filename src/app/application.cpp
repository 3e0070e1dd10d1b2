/*
 * Delivers every Qt event through deliverGuarded, so an escaping exception is reported and the
 * event counts as unhandled.
 */
#include "app/application.h"

#include "app/event_guard.h"

namespace zup::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

}  // namespace zup::app
