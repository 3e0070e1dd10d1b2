#include "reports/print_platform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "reports/page_grid.h"
#include "testing/scripted_port.h"
#include "ui/gui_helpers.h"
#include "ui/print_progress_window.h"
#include "ui/print_qt_platform.h"
#include "ui/print_shared_printer.h"
#include "ui/print_test_support.h"
#include "ui/printer_setup_dialog.h"

namespace {

using namespace zup::reports;
using zup::testing::kSpoolerPdfPrinter;
using zup::testing::ScriptedPort;

class QtPrinting : public testing::Test {
  protected:
    QtPrinting() { zup::ui::installPrintPlatform(); }
    ~QtPrinting() override {
        PRNPORTRAIT();
        SETPROW(0);
    }
    ScriptedPort port;
};

zup::ui::PrintProgressWindow* progressWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<zup::ui::PrintProgressWindow*>(widget);
        if (window && window->isVisible()) return window;
    }
    return nullptr;
}

TEST_F(QtPrinting, SystemPrintersAreListedSorted) {
    const QStringList names = zup::ui::printerNames();
    EXPECT_TRUE(names.contains(kSpoolerPdfPrinter)) << names.join(",").toStdString();
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
}

TEST_F(QtPrinting, UnknownPrinterIsReportedAndTheJobIsHarmless) {
    TPrinter job("Saldo", true, "Stampante inesistente");
    EXPECT_EQ(port.messages(),
              std::vector<std::string>{"Impossibile trovare la stampante Stampante inesistente."});
    EXPECT_FALSE(job.hasDevice());
    EXPECT_EQ(progressWindow(), nullptr);
    job.StartPage();
    job.EndPage();
    job.Preview();
    EXPECT_TRUE(job.ended());
}

TEST_F(QtPrinting, SizesComeFromTheRealDevice) {
    TPrinter job("Saldo", true, kSpoolerPdfPrinter);
    ASSERT_TRUE(job.hasDevice());
    EXPECT_EQ(job.printerName(), kSpoolerPdfPrinter);
    EXPECT_GE(job.nLogPixelY(), 72);
    const PaperGeometry paper = job.paper();
    // The printable area in device units is the printable part of the sheet at that resolution.
    const double width = paper.printableWidthMm / 25.4 * job.nLogPixelY();
    const double height = paper.printableHeightMm / 25.4 * job.nLogPixelY();
    EXPECT_NEAR(job.nHorzRes(), width, width / 1000);
    EXPECT_NEAR(job.nVertRes(), height, height / 1000);
    EXPECT_LT(job.nHorzRes(), job.nVertRes());
    const PrintFont font = job.CreateFont("Arial", 10);
    EXPECT_EQ(font.height, 10 * job.nLogPixelY() / 72);
    // A text is measured on the device: wider in a bigger font, about half an em a character.
    const int measured = job.textWidth(font, "Saldo attuale:");
    EXPECT_GT(measured, 14 * font.height / 3);
    EXPECT_LT(measured, 14 * font.height);
    EXPECT_GT(job.textWidth(job.CreateFont("Arial", 20), "Saldo attuale:"), measured);
}

TEST_F(QtPrinting, PortraitComesBackAfterALandscapeReport) {
    zup::ui::sharedPrinter().setPageOrientation(QPageLayout::Landscape);  // the user's choice
    PRNLANDSCAPE();
    {
        TPrinter search("Ricerca", true);
        ASSERT_TRUE(search.hasDevice());
        EXPECT_GT(search.nHorzRes(), search.nVertRes());
        TPrinter named("Ricerca", true, kSpoolerPdfPrinter);
        EXPECT_GT(named.nHorzRes(), named.nVertRes());
    }
    PRNPORTRAIT();
    TPrinter next("Saldo", true);
    EXPECT_LT(next.nHorzRes(), next.nVertRes());
}

TEST_F(QtPrinting, PrinterSetUpChoosesPrinterPaperAndOrientationOfTheNextJobs) {
    using zup::ui::PrinterSetupDialog;
    const QString before = zup::ui::printerName(zup::ui::sharedPrinter());
    QString paper;
    zup::testing::whenModalShows<PrinterSetupDialog>([&](PrinterSetupDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Imposta stampante");
        QStringList listed;
        for (int i = 0; i < dialog->printerList()->count(); ++i)
            listed << dialog->printerList()->itemText(i);
        EXPECT_EQ(listed, zup::ui::printerNames());  // the preview's own list
        EXPECT_EQ(dialog->printerList()->currentText(), before);
        QStringList buttons;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            buttons << button->text();
        EXPECT_EQ(buttons, (QStringList{"&Conferma", "&Annulla"}));
        EXPECT_TRUE(dialog->orientationButton(QPageLayout::Portrait)->isChecked());
        dialog->printerList()->setCurrentText(kSpoolerPdfPrinter);
        QComboBox* papers = dialog->paperList();
        ASSERT_GT(papers->count(), 1);
        papers->setCurrentIndex(papers->currentIndex() == 0 ? 1 : 0);
        paper = papers->currentText();
        dialog->orientationButton(QPageLayout::Landscape)->setChecked(true);
        dialog->findChildren<QPushButton*>().front()->click();
    });
    EXPECT_TRUE(zup::ui::showPrinterSetup(nullptr));
    {
        TPrinter job("Saldo", true);
        EXPECT_EQ(job.printerName(), kSpoolerPdfPrinter);
        EXPECT_GT(job.nHorzRes(), job.nVertRes());
    }
    EXPECT_EQ(zup::ui::sharedPrinter().pageLayout().pageSize().name(), paper);

    // "Annulla" leaves the set-up as it was.
    zup::testing::whenModalShows<PrinterSetupDialog>([](PrinterSetupDialog* dialog) {
        EXPECT_TRUE(dialog->orientationButton(QPageLayout::Landscape)->isChecked());
        dialog->orientationButton(QPageLayout::Portrait)->setChecked(true);
        dialog->findChildren<QPushButton*>().back()->click();
    });
    EXPECT_FALSE(zup::ui::showPrinterSetup(nullptr));
    EXPECT_EQ(zup::ui::sharedPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    zup::ui::setSharedPrinter(before, QPageSize(QPageSize::A4), QPageLayout::Portrait);
}

TEST_F(QtPrinting, ProgressWindowDisablesTheActiveWindowAndCancels) {
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    ASSERT_EQ(QApplication::activeWindow(), &owner);
    {
        TPrinter job("Riepilogo", true, kSpoolerPdfPrinter);
        EXPECT_FALSE(owner.isEnabled());
        zup::ui::PrintProgressWindow* window = progressWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), "Riepilogo");
        job.StartPage();
        job.EndPage();
        EXPECT_EQ(window->pageText(), "1");
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window, &escape);
        EXPECT_TRUE(window->isVisible());
        bool labelled = false;
        for (QLabel* label : window->findChildren<QLabel*>())
            labelled |= label->text() == "Sto stampando la pagina n.:";
        EXPECT_TRUE(labelled);
        QPushButton* cancel = window->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "&Annulla");
        cancel->click();
        job.StartPage();  // the cancel takes effect as the next page starts
        job.EndPage();
        EXPECT_TRUE(job.cancelled());
        EXPECT_EQ(job.pages().size(), 1u);
        job.End();
        EXPECT_EQ(progressWindow(), nullptr);
    }
    EXPECT_TRUE(owner.isEnabled());
}

}  // namespace
