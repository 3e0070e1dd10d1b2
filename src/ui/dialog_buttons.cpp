/*
 * Builds a right-aligned row of confirm and cancel buttons wired to a dialog's accept and reject;
 * the caller adds the returned layout to its own.
 */
#include "ui/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace zup::ui {

QHBoxLayout* confirmCancelButtons(QDialog* dialog) {
    // Both buttons are parented to the dialog; the layout has no parent until the caller installs
    // it.
    auto* confirm = new QPushButton("&Conferma", dialog);
    auto* cancel = new QPushButton("&Annulla", dialog);
    // Default, so Enter in the dialog confirms.
    confirm->setDefault(true);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    return buttons;
}

}  // namespace zup::ui
