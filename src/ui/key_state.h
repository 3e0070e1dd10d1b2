#pragma once

#include <QObject>
#include <QSet>

namespace zup::ui {

// Which keys are held down at this moment, watched for the whole application: a window asked
// to close can tell whether Escape (or F4) is being held.
class KeyState : public QObject {
  public:
    // Starts watching; later calls do nothing. Needs the application object.
    static void install();
    static bool isHeld(int key);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using QObject::QObject;
    QSet<int> held_;
};

}  // namespace zup::ui
