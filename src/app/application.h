#pragma once

#include <QApplication>

namespace zup::app {

// The program's application object: every event is delivered under the event guard, so that
// no exception crosses Qt's event loop.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace zup::app
