/*
 * Drives the print-preview outputs end to end: the print dialog's field checks, printing through
 * the system spooler to a PDF printer, saving as PDF, and handing a PDF to a mail program. Every
 * test runs with the print platform installed and a ScriptedPort that supplies file names and
 * answers and records messages and wait-window texts. TempFolder keeps the written files apart.
 * Results are checked by extracting the text of the PDF produced and reading back the page numbers
 * that jobWithPages put on each page.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "reports/page_grid.h"
#include "testing/scripted_port.h"
#include "ui/preview_mail.h"
#include "ui/preview_pdf.h"
#include "ui/preview_print_dialog.h"
#include "ui/preview_printing.h"
#include "ui/print_qt_platform.h"
#include "ui/print_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace zup::reports;
using zup::testing::jobWithPages;
using zup::testing::kSpoolerPdfPrinter;
using zup::testing::pdfText;
using zup::testing::ScriptedPort;
using zup::testing::TempFolder;
using Range = PrintRequest::Range;

// The page numbers a PDF of jobWithPages pages shows, in order.
std::vector<int> printedPages(const std::string& text) {
    std::vector<int> pages;
    for (std::size_t at = text.find("pagina "); at != std::string::npos;
         at = text.find("pagina ", at + 1))
        pages.push_back(std::stoi(text.substr(at + 7)));
    return pages;
}

class PreviewOutput : public testing::Test {
  protected:
    PreviewOutput() { zup::ui::installPrintPlatform(); }
    ScriptedPort port;
    TempFolder folder;
};

TEST_F(PreviewOutput, PrintDialogChecksItsFields) {
    // Two printers, with the spooler's PDF printer preselected, and a 4-page job, so the last-page
    // field starts at 4.
    zup::ui::PreviewPrintDialog dialog({"Ufficio", kSpoolerPdfPrinter}, kSpoolerPdfPrinter, 4);
    QComboBox* printers = dialog.printerList();
    ASSERT_EQ(printers->count(), 3);
    // An empty entry comes first; with it chosen, accept is refused.
    EXPECT_EQ(printers->itemText(0), "");
    EXPECT_EQ(printers->itemText(1), "Ufficio");
    EXPECT_EQ(printers->currentText(), kSpoolerPdfPrinter);
    EXPECT_TRUE(dialog.rangeButton(Range::All)->isChecked());
    EXPECT_FALSE(dialog.firstField()->isEnabled());
    EXPECT_EQ(dialog.lastField()->text(), "4");
    EXPECT_EQ(dialog.copiesField()->text(), "1");

    // With "Tutte" the page fields play no part.
    dialog.firstField()->setText("3");
    dialog.lastField()->setText("2");
    // Accepted: with All, the reversed range 3 to 2 is never checked.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(port.messages().empty());

    // The result is reset by hand so that each accept's outcome can be told apart.
    dialog.setResult(QDialog::Rejected);
    dialog.rangeButton(Range::Selection)->setChecked(true);
    EXPECT_TRUE(dialog.firstField()->isEnabled());
    const QColor plain = dialog.lastField()->palette().color(QPalette::Base);
    QColor whileTold;
    // Captures the last-page field's colour at the moment the message is shown, since the colour
    // is restored afterwards.
    port.onMessage = [&](const auto&) {
        whileTold = dialog.lastField()->palette().color(QPalette::Base);
    };
    // With Selection, pages 3 to 2 put the last page before the first, so the last field is
    // refused with "Campo non valido." and the dialog stays open.
    dialog.accept();
    port.onMessage = nullptr;
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Campo non valido."});
    // The failing field is red while the message is up, and plain again after.
    EXPECT_EQ(whileTold, QColor(255, 0, 0));
    EXPECT_EQ(dialog.lastField()->palette().color(QPalette::Base), plain);

    // A range of 3 to 3 with two copies is valid, and request() carries what was entered.
    dialog.lastField()->setText("3");
    dialog.copiesField()->setText("2");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const PrintRequest request = dialog.request();
    EXPECT_EQ(request.printer, kSpoolerPdfPrinter);
    EXPECT_EQ(request.range, Range::Selection);
    EXPECT_EQ(request.first, 3);
    EXPECT_EQ(request.copies, 2);

    // Index 0 is the empty printer entry, which accept refuses.
    printers->setCurrentIndex(0);
    dialog.setResult(QDialog::Rejected);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(PreviewOutput, CurrentPageOnlyThroughTheSpooler) {
    const std::string document = zup::testing::uniqueDocumentName("Corrente");
    auto job = jobWithPages(3, document);
    // The request fields are printer, range, first, last and copies. The last argument, 2, is the
    // page on show, and with CurrentPage only that page is printed.
    zup::ui::printFromPreview(*job, {kSpoolerPdfPrinter, Range::CurrentPage, 1, 3, 1}, 2);
    // A unique document name keeps this test's spooler output from being confused with any other
    // PDF.
    const auto pdf = zup::testing::waitForSpoolerPdf(document);
    ASSERT_TRUE(pdf) << "the spooler wrote no PDF";
    EXPECT_EQ(printedPages(pdfText(*pdf)), std::vector<int>{2});
    fs::remove(*pdf);
    // The wait window counted the one page and closed.
    EXPECT_FALSE(port.waitWindowShown());
}

TEST_F(PreviewOutput, TwoCopiesOfASelectionAreOneSpoolerDocument) {
    const std::string document = zup::testing::uniqueDocumentName("Copie");
    // Printed on another printer than the job's own: the page is scaled to it.
    auto job = jobWithPages(4, document, "");
    // Selection 2 to 3 with two copies gives pages 2, 3, 2, 3, collated, in one spooler document,
    // with four page breaks ('\f') in the extracted text.
    zup::ui::printFromPreview(*job, {kSpoolerPdfPrinter, Range::Selection, 2, 3, 2}, 1);
    const auto pdf = zup::testing::waitForSpoolerPdf(document);
    ASSERT_TRUE(pdf) << "the spooler wrote no PDF";
    const std::string text = pdfText(*pdf);
    EXPECT_EQ(printedPages(text), (std::vector<int>{2, 3, 2, 3}));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 4);
    fs::remove(*pdf);
}

TEST_F(PreviewOutput, SavedPdfGetsItsExtension) {
    auto job = jobWithPages(2, "Saldo");
    for (const auto& [typed, written] : std::vector<std::pair<std::string, std::string>>{
             {"saldo", "saldo.pdf"}, {"saldo.txt", "saldo.txt.pdf"}, {"Saldo.PDF", "Saldo.PDF"}}) {
        // The scripted file dialog returns this name for the next savePdf.
        port.answerFile((folder.path() / typed).string());
        zup::ui::savePdf(*job);
        const fs::path file = folder.path() / written;
        ASSERT_TRUE(fs::exists(file)) << typed;
        EXPECT_EQ(printedPages(pdfText(file)), (std::vector<int>{1, 2})) << typed;
    }
    // Each save showed one wait window with the same text, and none is left up.
    EXPECT_EQ(port.waitTexts(), std::vector<std::string>(3, "Generazione PDF in corso..."));
    EXPECT_FALSE(port.waitWindowShown());
    // A cancelled file dialog opens no wait window, so the count stays at 3.
    port.answerFile(std::nullopt);
    zup::ui::savePdf(*job);  // no name: nothing happens
    EXPECT_EQ(port.waitTexts().size(), 3u);
}

TEST_F(PreviewOutput, ExistingPdfIsReplacedOnlyWhenTheUserAgrees) {
    auto job = jobWithPages(1, "Saldo");
    const fs::path file = folder.path() / "saldo.pdf";
    // A 7-byte file already holds the name.
    std::ofstream(file) << "vecchio";
    // The name typed without an extension resolves to saldo.pdf, which exists. The question names
    // the full path, and answering No leaves the file at 7 bytes.
    port.answerFile((folder.path() / "saldo").string()).answer(false);
    zup::ui::savePdf(*job);
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Il file " + file.string() +
                                                        " già esiste. Lo sovrascrivo?"});
    EXPECT_EQ(fs::file_size(file), 7u);
    // Typed with its extension this time; Yes replaces the file with a one-page PDF.
    port.answerFile(file.string()).answer(true);
    zup::ui::savePdf(*job);
    EXPECT_EQ(printedPages(pdfText(file)), std::vector<int>{1});
}

TEST_F(PreviewOutput, PdfThatCannotBeWrittenIsReported) {
    auto job = jobWithPages(1, "Saldo");
    // The folder "manca" is never created, so the write fails: the user is told, and no wait
    // window stays up.
    port.answerFile((folder.path() / "manca" / "saldo.pdf").string());
    zup::ui::savePdf(*job);
    EXPECT_EQ(port.messages(),
              std::vector<std::string>{"Si è verificato un errore durante la creazione del PDF."});
    EXPECT_FALSE(port.waitWindowShown());
}

TEST_F(PreviewOutput, MailStartsTheMailProgramWithoutWaitingAndLeavesItTheAttachment) {
    // A stand-in mail program that keeps its arguments, then, like a mail program that hands
    // the message to a copy already running, reads the attachment only later: once the test
    // releases it (or after ten seconds), when it keeps a copy.
    const fs::path bin = folder.path() / "bin";
    fs::create_directories(bin);
    const fs::path log = folder.path() / "xdg-email.log";
    const fs::path release = folder.path() / "release";
    const fs::path copy = folder.path() / "allegato.pdf";
    {
        std::ofstream script(bin / "xdg-email");
        // The script logs its arguments and waits up to 100 × 0.1 s for the release file. It then
        // copies its second argument, the attachment path, through a .part name renamed at the
        // end, so the copy appears only when complete.
        script << "#!/bin/sh\necho \"$@\" > '" << log.string() << "'\ni=0\n"
               << "while [ ! -e '" << release.string() << "' ] && [ $i -lt 100 ]; do\n"
               << "  sleep 0.1; i=$((i+1))\ndone\n"
               << "cp \"$2\" '" << copy.string() << ".part' && mv '" << copy.string() << ".part' '"
               << copy.string() << "'\n";
    }
    // owner_all includes the execute bit, so the script can be run.
    fs::permissions(bin / "xdg-email", fs::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    // The script's folder goes first on PATH, so this xdg-email is found before any installed one.
    // TEMP sends the temporary PDF into the test folder.
    qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + path);
    qputenv("TEMP", QByteArray::fromStdString(folder.path().string()));

    auto job = jobWithPages(2, "Riepilogo");
    // This must return while the script is still blocked on the release file.
    zup::ui::sendPdfByMail(*job);
    // PATH and TEMP are restored right after the call, so only the launch sees them.
    qputenv("PATH", path);
    qunsetenv("TEMP");

    // Back before the mail program took the attachment, which is still there for it.
    const fs::path attached = folder.path() / "Riepilogo.pdf";
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(attached));
    // Creating the release file lets the script go on; the loop then waits up to 200 × 50 ms for
    // the copy.
    std::ofstream{release};
    for (int tries = 0; tries < 200 && !fs::exists(copy); ++tries)
        QTest::qWait(50);
    std::ifstream arguments(log);
    std::string line;
    std::getline(arguments, line);
    // echo writes "$@", so the log holds --attach followed by the PDF's path.
    EXPECT_EQ(line, "--attach " + attached.string());
    EXPECT_EQ(printedPages(pdfText(copy)), (std::vector<int>{1, 2}));
    EXPECT_TRUE(port.messages().empty());
}

// Sets an environment variable for as long as it lives.
class ScopedEnv {
  public:
    // Remembers whether the variable was set and its old value; the destructor restores that
    // value, or unsets the variable when it was not set before.
    ScopedEnv(const char* name, const std::string& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, QByteArray::fromStdString(value));
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    // Not copyable, so the restore runs exactly once.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Keeps the caller's pointer, which must outlive the object; the tests pass string literals.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Without a mail program the user is told where the PDF is, and it is kept out of the session
// folder, which the session's end empties: in the documents folder beside earlier ones of the
// same name, else in the home folder.
TEST_F(PreviewOutput, MailWithoutAMailProgramKeepsThePdfAndSaysWhere) {
    const fs::path home = folder.path() / "home";
    const fs::path documents = home / "Documents";
    fs::create_directories(documents);
    // An existing Documents/Riepilogo.pdf makes the first copy kept take the "(2)" suffix.
    std::ofstream(documents / "Riepilogo.pdf") << "vecchio";
    // xdg-email as it ends when the desktop knows no mail program.
    const fs::path failing = folder.path() / "failing";
    const fs::path missing = folder.path() / "missing";
    fs::create_directories(failing);
    fs::create_directories(missing);
    std::ofstream(failing / "xdg-email") << "#!/bin/sh\nexit 3\n";
    fs::permissions(failing / "xdg-email", fs::perms::owner_all);
    const ScopedEnv temp("TEMP", folder.path().string());
    // HOME and XDG_CONFIG_HOME point into the test folder, so the home and documents folders the
    // code finds are the ones under it.
    const ScopedEnv homeVariable("HOME", home.string());
    const ScopedEnv config("XDG_CONFIG_HOME", (home / ".config").string());

    struct Case {
        const char* what;
        fs::path bin;
        bool documentsFolder;
        fs::path kept;
    };
    // The cases run in order and share the folder. The failing program's copy becomes (2), after
    // the existing file. The missing program's copy becomes (3), after the first case's copy. With
    // Documents removed, the PDF goes to home under its plain name.
    for (const Case& c :
         {Case{"mail program that fails", failing, true, documents / "Riepilogo (2).pdf"},
          Case{"no xdg-email", missing, true, documents / "Riepilogo (3).pdf"},
          Case{"no documents folder", failing, false, home / "Riepilogo.pdf"}}) {
        SCOPED_TRACE(c.what);
        if (!c.documentsFolder) fs::remove_all(documents);
        // The message count before the call; the loop waits for one more, since the report may
        // arrive after sendPdfByMail returns.
        const std::size_t told = port.messages().size();
        auto job = jobWithPages(2, "Riepilogo");
        {
            // PATH holds only the case's folder: the failing script, or an empty folder with no
            // xdg-email at all.
            const ScopedEnv path("PATH", c.bin.string());
            zup::ui::sendPdfByMail(*job);
            for (int tries = 0; tries < 200 && port.messages().size() == told; ++tries)
                QTest::qWait(50);
        }
        ASSERT_EQ(port.messages().size(), told + 1);
        EXPECT_EQ(port.messages().back(),
                  "Nessun programma di posta elettronica è configurato.\r\n\r\nIl PDF è stato "
                  "salvato in " +
                      c.kept.string() + ".");
        ASSERT_TRUE(fs::exists(c.kept));
        EXPECT_EQ(printedPages(pdfText(c.kept)), (std::vector<int>{1, 2}));
        // Nothing under the document's name is left in the TEMP folder.
        EXPECT_FALSE(fs::exists(folder.path() / "Riepilogo.pdf"));
    }
    EXPECT_FALSE(port.waitWindowShown());
}

}  // namespace
