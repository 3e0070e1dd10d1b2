/*
 * Measures how much room the widgets of a form need so that their texts show whole: captions, edit
 * fields sized to their longest possible value, the lines of a read-only text, and the screen
 * space a window may take. Each widget's own style is asked for its frame and margins, and the
 * font metrics of the widget measure the text. The result is the pixel width or size the text
 * needs, with the widget's chrome added on top. 0 means the widget has no fixed width to fit.
 */
#include "ui/form_fitting.h"

#include <QAbstractTextDocumentLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <algorithm>
#include <cmath>
#include <string>

#include "support/picture.h"

namespace zup::ui {

namespace {

// Qt keeps this much room between a line edit's frame and its text, on either side, and one
// pixel for the caret.
constexpr int kLineEditMargin = 2;
// The caret is counted so that a value exactly as wide as the field does not scroll when the caret
// sits after its last character.
constexpr int kCaret = 1;
// What a window manager's frame takes beside the title bar, on each side.
constexpr int kWindowBorder = 8;

// Removes the mnemonic markers. "&&" stands for a literal ampersand, so it is parked as a control
// character first. The lone '&' markers are then removed, and the parked character goes back to a
// single '&'. For example "Save && &Quit" gives "Save & Quit".
QString withoutMnemonic(QString text) {
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove('&');
    return text.replace(QChar(1), QChar('&'));
}

// The width is the caption's advance plus whatever the current width of the button spends outside
// its contents rectangle, plus the style's margin on both sides. The button must already have its
// geometry, because the frame is read from its present rect.
int buttonWidth(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = button.rect();
    const QRect contents =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const int frame = button.width() - contents.width();
    const int margin = button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    return button.fontMetrics().horizontalAdvance(withoutMnemonic(button.text())) + frame +
           2 * margin;
}

// What the frame, the margins and the caret of a line edit take of its width.
int lineEditChrome(const QLineEdit& edit) {
    // The style option is filled the same way the line edit fills it when it paints, so the
    // contents rectangle matches the one the text is really drawn in.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    QRect text = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    text = text.marginsRemoved(edit.textMargins());
    // The frame is what the current width spends outside the text area. The margin on both sides
    // and the caret are added, so the result is independent of how wide the edit happens to be
    // now.
    return edit.width() - text.width() + 2 * kLineEditMargin + kCaret;
}

// Every integer and decimal slot of the picture is filled with the digit 8, and the number is
// formatted through the picture, so any separators and decimal point take their real width. For
// example, 3 integer and 2 decimal slots give 88888 with 2 decimals. A leading minus is added only
// when the field accepts negatives. A picture with no slots gives an empty text, so the field gets
// no fixed width.
QString widestNumber(const support::ControlTemplate& field) {
    const support::Picture picture = support::Picture::parse(field.picture);
    const int digits = picture.integerSlots() + picture.decimalSlots();
    if (digits == 0) return {};
    std::int64_t eights = 0;
    for (int i = 0; i < digits; ++i)
        eights = eights * 10 + 8;
    const auto shown =
        support::TRANSFORM(support::Numeric::scaled(eights, picture.decimalSlots()), picture);
    QString text = QString::fromStdString(shown).trimmed();
    return field.allowMinus ? QStringLiteral("-") + text : text;
}

QString longestValue(const QLineEdit& edit, const support::ControlTemplate& field) {
    // A hidden field shows one password character per position of its length. Its width therefore
    // comes from the style's bullet, not from any value.
    if (field.hiddenInput && field.length > 0) {
        const QChar bullet(
            edit.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &edit));
        return QString(field.length, bullet);
    }
    switch (field.kind) {
        case support::ControlKind::NumberField:
            return widestNumber(field);
        case support::ControlKind::DateField:
            return QStringLiteral("88/88/8888");
        default:
            return {};
    }
}

}  // namespace

// Word-wrapped labels return 0 because their text flows over lines. Empty labels return 0 as well.
// size() with no flags measures the widest line of a multi-line label.
int captionWidth(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty() || label->wordWrap()) return 0;
        return label->fontMetrics().size(0, label->text()).width() + 2 * label->margin();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) return buttonWidth(*button);
    if (const auto* radio = qobject_cast<const QRadioButton*>(&widget))
        return radio->sizeHint().width();
    if (const auto* frame = qobject_cast<const QGroupBox*>(&widget))
        return frame->minimumSizeHint().width();
    return 0;
}

// An empty longest value is the free-text case. It returns 0 before any chrome is added, so the
// caller can tell "no need" from a real width.
int fieldWidth(const QLineEdit& edit, const support::ControlTemplate& field) {
    const QString longest = longestValue(edit, field);
    if (longest.isEmpty()) return 0;
    return edit.fontMetrics().horizontalAdvance(longest) + lineEditChrome(edit);
}

// The width is the longest block in the document's default font. The height is the sum of the
// layout's own block rectangles, so it follows the layout's spacing rather than the font's.
// Document margins and the frame count on both sides. The scroll bar extent is added because the
// text keeps its vertical bar always on.
QSize textContentSize(const QPlainTextEdit& text) {
    // Lines as the text's own layout sets them, taller than the font's line spacing says.
    const QFontMetrics metrics(text.document()->defaultFont());
    const QAbstractTextDocumentLayout* layout = text.document()->documentLayout();
    int widest = 0;
    double height = 0;
    for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next()) {
        widest = std::max(widest, metrics.horizontalAdvance(block.text()));
        height += layout->blockBoundingRect(block).height();
    }
    const int margin =
        2 * static_cast<int>(std::ceil(text.document()->documentMargin())) + 2 * text.frameWidth();
    const QMargins around = text.contentsMargins();
    const int bar = text.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &text);
    return {widest + margin + around.left() + around.right() + bar + kCaret,
            static_cast<int>(std::ceil(height)) + margin + around.top() + around.bottom()};
}

// A dialog opens over its parent's window, so that window's screen is used. With no screen, the
// maximum widget size is returned, which sets no limit. The border counts twice on each axis, and
// the title bar counts once in height.
QSize screenRoom(const QWidget& window) {
    const QWidget* over = window.parentWidget() ? window.parentWidget()->window() : &window;
    const QScreen* screen = over->screen();
    if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return screen->availableGeometry().size() -
           QSize(2 * kWindowBorder, titleBar + 2 * kWindowBorder);
}

}  // namespace zup::ui
