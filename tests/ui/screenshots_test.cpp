// Renders real dialogs offscreen. With ZUP_SHOTS_DIR set, the pictures are also saved there
// for a person to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/password_form.h"
#include "support/forms/form.h"
#include "support/forms/sample_form.h"
#include "testing/scripted_port.h"
#include "ui/form_dialog.h"
#include "ui/gui_helpers.h"
#include "ui/message_box.h"
#include "ui/wait_window.h"

namespace {

using namespace zup::support;
using zup::testing::ScriptedPort;

void keep(const QPixmap& shot, const QString& name) {
    const QString folder = qEnvironmentVariable("ZUP_SHOTS_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(QDir(folder).filePath(name)));
}

// Pixels that differ from the background: a blank or clipped rendering has next to none.
int inkedPixels(const QImage& image) {
    const QRgb background = image.pixel(image.width() / 2, 1);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != background;
    return inked;
}

TEST(Screenshots, PasswordForm) {
    ScriptedPort port;
    Form form(zup::accounts::passwordForm());
    FormPresenter presenter;
    zup::ui::FormDialog dialog(form, presenter);
    ASSERT_TRUE(zup::testing::showActive(dialog));
    QTest::keyClicks(dialog.widgetFor(101), "segreto");
    EXPECT_EQ(form.text(101), "SEGRETO   ");
    EXPECT_EQ(static_cast<QLineEdit*>(dialog.widgetFor(101))->echoMode(), QLineEdit::Password);
    // Every control lies inside the dialog, and the buttons show their whole caption.
    for (int id : {101, 201, 202}) {
        EXPECT_TRUE(dialog.rect().contains(dialog.widgetFor(id)->geometry())) << id;
    }
    for (int id : {201, 202}) {
        auto* button = static_cast<QPushButton*>(dialog.widgetFor(id));
        EXPECT_GE(button->width(), button->sizeHint().width()) << id;
    }
    const QPixmap shot = dialog.grab();
    EXPECT_GT(inkedPixels(shot.toImage()), 500);
    keep(shot, "passwd.png");
}

TEST(Screenshots, EntryForm) {
    ScriptedPort port;
    Form form(zup::testing::sampleEntryForm());
    form.setItems(103, {"Bonifico", "Assegno emesso"});
    form.setValue(103, std::string("Bonifico"));
    form.setValue(101, *Date::fromYmd(2024, 3, 12));
    form.setValue(102, Numeric::scaled(123456, 2));
    FormPresenter presenter;
    zup::ui::FormDialog dialog(form, presenter);
    ASSERT_TRUE(zup::testing::showActive(dialog));
    const QPixmap shot = dialog.grab();
    EXPECT_GT(inkedPixels(shot.toImage()), 1000);
    keep(shot, "entry_form.png");
}

TEST(Screenshots, QuestionBox) {
    auto box = zup::ui::makeMessageBox(MessageKind::OkCancel, "Attenzione",
                                       "Sostituire il file esistente?", nullptr);
    ASSERT_TRUE(zup::testing::showActive(*box));
    const QPixmap shot = box->grab();
    EXPECT_GT(inkedPixels(shot.toImage()), 500);
    keep(shot, "question_box.png");
}

TEST(Screenshots, WaitWindows) {
    zup::ui::TMsgBox ordinary("Il sistema è momentaneamente occupato...", "Attendere", 0, 10,
                              false);
    ordinary.SetPos(4);
    const QPixmap waiting = ordinary.window()->grab();
    EXPECT_GT(inkedPixels(waiting.toImage()), 500);
    keep(waiting, "wait_window.png");
    ordinary.End();

    zup::ui::TMsgBox printing("", "Attendere", std::nullopt, std::nullopt, true);
    printing.SetMsg("3", true);
    const QPixmap pages = printing.window()->grab();
    EXPECT_GT(inkedPixels(pages.toImage()), 300);
    keep(pages, "print_window.png");
}

}  // namespace
