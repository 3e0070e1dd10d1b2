#include "ui/file_dialogs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeView>

#include "ui/gui_helpers.h"

namespace {

using zup::support::FileDialogRequest;

FileDialogRequest openRequest(const QString& folder) {
    FileDialogRequest request;
    request.title = "Apri";
    request.filters = {{"File dBase (*.dbf)", "*.dbf"}, {"Tutti i file (*.*)", "*.*"}};
    request.initialFolder = folder.toStdString();
    return request;
}

void typeFileName(QFileDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, name);
}

// The account filter reads as written and lists tables whatever the case of their names.
TEST(FileDialogs, OfferTheFiltersInEitherCaseFromTheInitialFolder) {
    QTemporaryDir folder;
    for (const char* name : {"CONTO.DBF", "altro.dbf", "Misto.Dbf", "note.txt"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    zup::testing::whenModalShows<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Apri");
        EXPECT_EQ(dialog->nameFilters(), (QStringList{"File dBase (*.dbf)", "Tutti i file (*)"}));
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex root = model->index(folder.path());
        // The folder is read in the background: wait for it, then give stragglers a moment.
        for (int waited = 0; waited < 5000 && model->rowCount(root) < 3; waited += 20)
            QTest::qWait(20);
        QTest::qWait(200);
        QStringList listed;
        for (int row = 0; row < model->rowCount(root); ++row)
            listed << model->index(row, 0, root).data().toString();
        listed.sort();
        EXPECT_EQ(listed, (QStringList{"CONTO.DBF", "Misto.Dbf", "altro.dbf"}));
        EXPECT_EQ(dialog->directory().canonicalPath(), QDir(folder.path()).canonicalPath());
        typeFileName(dialog, "CONTO.DBF");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString before = QDir::currentPath();
    const auto chosen = zup::ui::askFileName(openRequest(folder.path()), false, nullptr);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QFileInfo(QString::fromStdString(*chosen)).canonicalFilePath(),
              QFileInfo(folder.filePath("CONTO.DBF")).canonicalFilePath());
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(FileDialogs, AFolderThatDoesNotExistIsRefusedAndCancelGivesNothing) {
    QTemporaryDir folder;
    bool warned = false;
    zup::testing::whenModalShows<QFileDialog>([&](QFileDialog* dialog) {
        zup::testing::whenModalShows<QMessageBox>([&, dialog](QMessageBox* warning) {
            warned = warning->text().contains("manca");
            warning->accept();
            dialog->reject();
        });
        typeFileName(dialog, "manca/NUOVO.DBF");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(zup::ui::askFileName(openRequest(folder.path()), true, nullptr), std::nullopt);
    EXPECT_TRUE(warned);
}

TEST(FileDialogs, DatesAreItalianWhateverTheEnvironment) {
    QTemporaryDir folder;
    QFile account(folder.filePath("CONTO.DBF"));
    ASSERT_TRUE(account.open(QIODevice::WriteOnly));
    const QDateTime modified(QDate(2024, 3, 5), QTime(14, 30));
    ASSERT_TRUE(account.setFileTime(modified, QFileDevice::FileModificationTime));
    account.close();
    QString shown;
    zup::testing::whenModalShows<QFileDialog>([&](QFileDialog* dialog) {
        auto* view = dialog->findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                if (view->model()->index(row, 0, root).data().toString() == "CONTO.DBF")
                    shown = view->model()->index(row, 3, root).data().toString();
            return !shown.isEmpty();
        }));
        dialog->reject();
    });
    zup::ui::askFileName(openRequest(folder.path()), false, nullptr);
    EXPECT_EQ(shown.toStdString(), QLocale(QLocale::Italian, QLocale::Italy)
                                       .toString(modified, QLocale::ShortFormat)
                                       .toStdString());
}

}  // namespace
