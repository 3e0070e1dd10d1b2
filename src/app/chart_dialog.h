#pragma once

#include <QDialog>
#include <QWidget>
#include <optional>
#include <string>

#include "reports/account_chart.h"
#include "support/drawn_window.h"
#include "support/storage/work_area.h"

class QLineEdit;

namespace zup::app {

// Draws the chart's display list to the size the widget has, in its own font.
class ChartView : public QWidget {
    Q_OBJECT

  public:
    explicit ChartView(QWidget* parent = nullptr);
    void setChart(std::optional<reports::AccountChart> chart);
    const std::optional<reports::AccountChart>& chart() const { return chart_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<reports::AccountChart> chart_;
};

// "Grafico del conto": a period, the chart of the account over it, and its printout.
class ChartDialog : public QDialog {
    Q_OBJECT

  public:
    // Proposes the current year up to today and draws it at once.
    ChartDialog(support::WorkArea& table, std::string basePath, support::DrawnWindow* window,
                QWidget* parent = nullptr);

    QLineEdit* fromField() const { return from_; }
    QLineEdit* toField() const { return to_; }
    const ChartView* view() const { return view_; }
    // Draws the chart of the period typed; a wrong one is refused with its message.
    void redraw();
    void print();
    // Modal until closed, across the preview of its printout.
    int exec() override;

  private:
    std::optional<reports::InterestPeriod> typedPeriod() const;

    support::WorkArea& table_;
    std::string basePath_;
    support::DrawnWindow* window_;
    QLineEdit* from_;
    QLineEdit* to_;
    ChartView* view_;
};

}  // namespace zup::app
