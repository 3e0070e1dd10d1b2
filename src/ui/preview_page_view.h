#pragma once

#include <QAbstractScrollArea>
#include <QPointF>
#include <QSizeF>
#include <vector>

#include "reports/recorded_page.h"

namespace zup::ui {

// One recorded page at a time, scaled to fit. A click zooms in on the clicked point (and out
// again); zoomed, the scroll origin is in the job's device units. Unzoomed, the vertical
// scroll bar, the arrows and the wheel turn pages.
class PreviewPageView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    // Scrolling step of the arrows and the wheel while zoomed, in device units.
    static constexpr int kScrollStep = 100;

    PreviewPageView(const std::vector<reports::RecordedPage>& pages, QSizeF pageSize,
                    QWidget* parent = nullptr);

    int page() const { return page_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    void setPage(int page);
    bool zoomed() const { return zoomed_; }
    // Zooms in centred on a point of the viewport, or back out.
    void toggleZoom(QPointF viewportPoint);
    void toggleZoom() { toggleZoom(QPointF(viewport()->rect().center())); }
    QPointF scrollOrigin() const { return origin_; }
    // Where the page lies in the viewport.
    QRectF pageRect() const;

  signals:
    void pageChanged(int page);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    double fitScale() const;
    double scale() const { return zoomed_ ? 2 * fitScale() : fitScale(); }
    void scrollBy(QPointF delta);
    void setOrigin(QPointF origin);
    QPointF maxOrigin() const;
    void updateScrollBars();

    const std::vector<reports::RecordedPage>& pages_;
    QSizeF pageSize_;
    int page_ = 1;
    bool zoomed_ = false;
    QPointF origin_;
    bool syncing_ = false;
};

}  // namespace zup::ui
