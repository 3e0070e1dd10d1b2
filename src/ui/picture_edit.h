#pragma once

#include <QLineEdit>
#include <QValidator>

#include "support/forms/form_template.h"

namespace zup::ui {

// Lets into an edit only what the field's picture allows (the rules of the form layer), and
// turns letters to upper case where the picture says so.
class PictureValidator : public QValidator {
    Q_OBJECT

  public:
    PictureValidator(const support::ControlTemplate& layout, QObject* parent);
    State validate(QString& input, int& position) const override;

  signals:
    // A keystroke, paste or drop the picture refused: the edit keeps its text, and beeps.
    void refused() const;

  private:
    const support::ControlTemplate& layout_;
};

// The single-line edit of text, number and date fields. Dates type over a "dd/mm/yyyy" mask;
// numbers sit on the right; hidden input shows dots.
class PictureEdit : public QLineEdit {
    Q_OBJECT

  public:
    PictureEdit(const support::ControlTemplate& layout, QWidget* parent);

    // The field's text as the form layer reads it (a date keeps the blanks of its mask).
    QString fieldText() const;
    // Shows a text the program set, keeping the caret where the user would expect it.
    void showText(const QString& text);
    // Readies the field for typing over: all of it selected, or the caret at the start of a
    // date's mask.
    void prepareForTyping();

  signals:
    // A character a date's mask has no room or no place for: the field beeps.
    void maskRefused();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void typeThroughMask(QKeyEvent* event);

    const support::ControlTemplate& layout_;
};

}  // namespace zup::ui
