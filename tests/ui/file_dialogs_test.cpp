#include "ui/file_dialogs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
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

TEST(FileDialogs, OfferTheFiltersInEitherCaseFromTheInitialFolder) {
    QTemporaryDir folder;
    QFile account(folder.filePath("CONTO.DBF"));
    ASSERT_TRUE(account.open(QIODevice::WriteOnly));
    account.close();
    zup::testing::whenModalShows<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Apri");
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{"File dBase (*.dbf *.DBF)", "Tutti i file (*)"}));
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
