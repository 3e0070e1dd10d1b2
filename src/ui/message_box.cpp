#include "ui/message_box.h"

#include <QGridLayout>

#include "ui/dialog_frame.h"

namespace zup::ui {

std::unique_ptr<QMessageBox> makeMessageBox(support::MessageKind kind, const QString& title,
                                            const QString& text, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    useDialogFrame(*box);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    switch (kind) {
        case support::MessageKind::Info:
            box->setIcon(QMessageBox::Information);
            box->setStandardButtons(QMessageBox::Ok);
            box->setDefaultButton(QMessageBox::Ok);
            break;
        case support::MessageKind::OkCancel:
            box->setIcon(QMessageBox::Question);
            box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box->setDefaultButton(QMessageBox::Ok);
            box->setEscapeButton(QMessageBox::Cancel);
            break;
        case support::MessageKind::YesNo:
            box->setIcon(QMessageBox::Question);
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box->setDefaultButton(QMessageBox::No);
            box->setEscapeButton(QMessageBox::No);
            break;
    }
    // A short message would give a box too narrow for its title; the box sizes itself (once its
    // icon and buttons, which lay it out anew, are set) from its layout's minimum, so a strut as
    // wide as the title bar needs keeps the title whole.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(title), 0, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

bool runMessageBox(QMessageBox& box) {
    const int pressed = box.exec();
    return pressed == QMessageBox::Ok || pressed == QMessageBox::Yes;
}

}  // namespace zup::ui
