#pragma once

#include <QWidget>
#include <functional>

class QToolButton;

namespace zup::app {

// The account window's button bar: 50 by 60 buttons with their caption under the picture, and
// "SALDO: " with the account's balance, worked out anew at every repaint.
class BalanceBar : public QWidget {
    Q_OBJECT

  public:
    explicit BalanceBar(std::function<QString()> balanceText, QWidget* parent = nullptr);

    // Adds a button; `newGroup` sets it off from the previous one by a gap.
    QToolButton* addButton(const QString& icon, const QString& caption, const QString& tip,
                           bool newGroup);
    // "SALDO: " and the balance as the bar shows it now.
    QString balanceText() const { return balanceText_(); }
    // A line of its own under the balance: the day and balance the account was reconciled to.
    void setNote(const QString& note);
    const QString& note() const { return note_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<QString()> balanceText_;
    QString shown_;
    QString note_;
    bool painting_ = false;  // an error message raised by the balance repaints the bar too
    int nextX_ = 4;
};

}  // namespace zup::app
