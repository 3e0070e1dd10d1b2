/*
 * Checks that installing the Italian locale into the running QApplication translates Qt's standard
 * button captions and makes QLocale format numbers the Italian way.
 */
#include "ui/italian_locale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>

namespace {

TEST(ItalianLocale, QtButtonsSpeakItalian) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_TRUE(zup::ui::installItalianLocale(*app));
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&').toStdString(), "Annulla");
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove('&').toStdString(), "Sì");
    // 1234.5 with two decimals: a dot groups the thousands and a comma marks the decimals.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2).toStdString(), "1.234,50");
}

}  // namespace
