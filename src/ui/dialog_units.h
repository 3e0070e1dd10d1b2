#pragma once

#include <QFont>
#include <QRect>

#include "support/forms/form_template.h"

namespace zup::ui {

// Dialog units of a font, the way classic dialog templates count them: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth of its height, so
// a form keeps its proportions whatever font the desktop gives it.
class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);

    // The same units with the horizontal one `factor` times as wide (a layout stretched until
    // its texts fit).
    DialogUnits widened(double factor) const;

    int x(int units) const;
    int y(int units) const;
    QRect toPixels(const support::DialogRect& rect) const;
    QSize toPixels(int width, int height) const;

    int averageCharWidth() const { return averageWidth_; }

  private:
    int averageWidth_;
    int height_;
    double xStretch_ = 1.0;
};

// The Qt font for a template's font; an empty family keeps `base`.
QFont qtFont(const support::FontSpec& wanted, const QFont& base);

}  // namespace zup::ui
