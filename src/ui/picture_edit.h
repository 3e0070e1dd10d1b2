#pragma once

#include <QLineEdit>
#include <QValidator>

#include "support/forms/form_template.h"

namespace zup::ui {

// Lets into an edit only what the field's picture allows (the rules of the form layer), and
// turns letters to upper case where the picture says so.
class PictureValidator : public QValidator {
  public:
    PictureValidator(const support::ControlTemplate& layout, QObject* parent);
    State validate(QString& input, int& position) const override;

  private:
    const support::ControlTemplate& layout_;
};

// The single-line edit of text, number and date fields. Dates type over a "dd/mm/yyyy" mask;
// numbers sit on the right; hidden input shows dots.
class PictureEdit : public QLineEdit {
  public:
    PictureEdit(const support::ControlTemplate& layout, QWidget* parent);

    // The field's text as the form layer reads it (a date keeps the blanks of its mask).
    QString fieldText() const;
    // Shows a text the program set, keeping the caret where the user would expect it.
    void showText(const QString& text);
    // Readies the field for typing over: all of it selected, or the caret at the start of a
    // date's mask.
    void prepareForTyping();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    const support::ControlTemplate& layout_;
};

}  // namespace zup::ui
