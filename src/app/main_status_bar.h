#pragma once

#include <QStatusBar>

class QLabel;

namespace zup::app {

// The frame's status bar: menu messages on the left; keyboard state, date and time on the right.
class MainStatusBar : public QStatusBar {
    Q_OBJECT

  public:
    explicit MainStatusBar(QWidget* parent = nullptr);

  private:
    void refresh();

    QLabel* capsLock_ = nullptr;
    QLabel* numLock_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* time_ = nullptr;
};

}  // namespace zup::app
