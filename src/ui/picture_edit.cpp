#include "ui/picture_edit.h"

#include <QApplication>
#include <QKeyEvent>

#include "support/forms/field_format.h"
#include "support/picture.h"

namespace zup::ui {

PictureValidator::PictureValidator(const support::ControlTemplate& layout, QObject* parent)
    : QValidator(parent), layout_(layout) {
    connect(this, &PictureValidator::refused, this, [] { QApplication::beep(); });
}

// The edit asks only about a text the user made: what the program shows always fits.
QValidator::State PictureValidator::validate(QString& input, int& position) const {
    const auto accepted = support::acceptInput(layout_, input.toStdString());
    if (!accepted) {
        emit refused();
        return Invalid;
    }
    const QString kept = QString::fromStdString(*accepted);
    if (kept != input) {
        position = std::min<int>(position + kept.size() - input.size(), kept.size());
        input = kept;
    }
    return Acceptable;
}

PictureEdit::PictureEdit(const support::ControlTemplate& layout, QWidget* parent)
    : QLineEdit(parent), layout_(layout) {
    if (layout.kind == support::ControlKind::DateField) {
        setInputMask(QStringLiteral("99/99/9999"));
        connect(this, &PictureEdit::maskRefused, this, [] { QApplication::beep(); });
    } else {
        setValidator(new PictureValidator(layout, this));
    }
    if (layout.kind == support::ControlKind::NumberField ||
        layout.alignment == support::Alignment::Right)
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (layout.alignment == support::Alignment::Center)
        setAlignment(Qt::AlignCenter);
    if (layout.hiddenInput) setEchoMode(QLineEdit::Password);
    setReadOnly(layout.readOnly);
}

QString PictureEdit::fieldText() const {
    return layout_.kind == support::ControlKind::DateField ? displayText() : text();
}

void PictureEdit::showText(const QString& text) {
    if (text == fieldText()) return;
    const int caret = cursorPosition();
    const int growth = static_cast<int>(text.size() - fieldText().size());
    setText(text);
    if (hasFocus()) setCursorPosition(std::clamp(caret + growth, 0, static_cast<int>(text.size())));
}

void PictureEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Reaching a field from the keyboard or from the program puts the user where typing
    // replaces it all, as a tab does; a click keeps its own caret.
    switch (event->reason()) {
        case Qt::MouseFocusReason:
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            return;
        default:
            break;
    }
    prepareForTyping();
}

void PictureEdit::prepareForTyping() {
    if (inputMask().isEmpty())
        selectAll();
    else
        setCursorPosition(0);
}

void PictureEdit::keyPressEvent(QKeyEvent* event) {
    // The keypad's decimal key gives the decimal point of the field's own layout.
    const bool keypadPoint =
        (event->modifiers() & Qt::KeypadModifier) &&
        (event->text() == QLatin1String(".") || event->text() == QLatin1String(","));
    if (keypadPoint && layout_.kind == support::ControlKind::NumberField) {
        const auto picture = support::Picture::parse(layout_.picture);
        if (picture.decimalSlots() > 0) {
            insert(picture.italian ? QStringLiteral(",") : QStringLiteral("."));
            return;
        }
    }
    if (!inputMask().isEmpty()) {
        typeThroughMask(event);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// A character typed where the mask takes none (a letter, a digit past the year) changes neither
// the text nor the caret.
void PictureEdit::typeThroughMask(QKeyEvent* event) {
    const QString before = text();
    const int caret = cursorPosition();
    QLineEdit::keyPressEvent(event);
    const QString typed = event->text();
    const bool character = typed.size() == 1 && typed.front().isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (character && text() == before && cursorPosition() == caret) emit maskRefused();
}

}  // namespace zup::ui
