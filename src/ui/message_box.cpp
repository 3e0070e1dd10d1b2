#include "ui/message_box.h"

namespace zup::ui {

std::unique_ptr<QMessageBox> makeMessageBox(support::MessageKind kind, const QString& title,
                                            const QString& text, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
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
    return box;
}

bool runMessageBox(QMessageBox& box) {
    const int pressed = box.exec();
    return pressed == QMessageBox::Ok || pressed == QMessageBox::Yes;
}

}  // namespace zup::ui
