/*
 * Converts dialog-template units into pixels for one font: the constructor measures average
 * character width and line height, and x() and y() scale units by a quarter and an eighth of them,
 * rounded to nearest. widened() returns a copy with a horizontal stretch factor, and qtFont()
 * builds a font that such measurements can start from.
 */
#include "ui/dialog_units.h"

#include <QFontMetrics>
#include <cmath>

namespace zup::ui {

namespace {

// Rounds units × base / divisor to the nearest pixel.
int scale(int units, int base, int divisor) {
    const long long product = static_cast<long long>(units) * base;
    // Halves round away from zero: 3 units of base 6 over 4 give (18 + 2) / 4 = 5, and -3 units
    // give (-18 - 2) / 4 = -5.
    return static_cast<int>((product + (product >= 0 ? divisor / 2 : -divisor / 2)) / divisor);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    static const QString kAlphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The advance over 26 is twice the average of the 52 letters, then (x + 1) / 2 halves it
    // rounding up: 364 pixels gives 14, then 7.
    averageWidth_ = (metrics.horizontalAdvance(kAlphabet) / 26 + 1) / 2;
    height_ = metrics.height();
}

DialogUnits DialogUnits::widened(double factor) const {
    DialogUnits wider = *this;
    wider.xStretch_ *= factor;
    return wider;
}

int DialogUnits::x(int units) const {
    // Unstretched units keep exact integer rounding; a stretch goes through floating point and
    // lround.
    if (xStretch_ == 1.0) return scale(units, averageWidth_, 4);
    return static_cast<int>(std::lround(units * averageWidth_ * xStretch_ / 4));
}
int DialogUnits::y(int units) const {
    return scale(units, height_, 8);
}

QRect DialogUnits::toPixels(const support::DialogRect& rect) const {
    return {x(rect.x), y(rect.y), x(rect.width), y(rect.height)};
}

QSize DialogUnits::toPixels(int width, int height) const {
    return {x(width), y(height)};
}

QFont qtFont(const support::FontSpec& wanted, const QFont& base) {
    if (wanted.family.empty()) return base;
    QFont font(QString::fromStdString(wanted.family));
    // Points win over pixels; with neither, the base font's point size is kept.
    if (wanted.points > 0)
        font.setPointSize(wanted.points);
    else if (wanted.pixels > 0)
        font.setPixelSize(wanted.pixels);
    else
        font.setPointSizeF(base.pointSizeF());
    font.setBold(wanted.bold);
    return font;
}

}  // namespace zup::ui
