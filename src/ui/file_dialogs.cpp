#include "ui/file_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

namespace zup::ui {

namespace {

const QSize kRoomyDialog(860, 480);

// "*.*" lists names without a dot too. Patterns match without regard to case (see askFileName).
QString patternsFor(const std::string& patterns) {
    QStringList result;
    for (const QString& pattern : QString::fromStdString(patterns).split(' ', Qt::SkipEmptyParts))
        result << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    return result.join(' ');
}

QString nameFilter(const std::pair<std::string, std::string>& filter) {
    QString description = QString::fromStdString(filter.first);
    const auto open = description.lastIndexOf('(');
    if (open > 0 && description.endsWith(')')) description = description.left(open).trimmed();
    return description + QStringLiteral(" (") + patternsFor(filter.second) + ')';
}

// Qt dates the files in the locale of the environment (often English); the program speaks
// Italian whatever the environment says.
class ItalianDates : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && index.column() == kModifiedColumn)
            return QLocale().toString(files->lastModified(mapToSource(index)),
                                      QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

  private:
    static constexpr int kModifiedColumn = 3;
};

// Qt gives the places and the size, type and date columns fixed widths that cut their Italian
// names and values; they take what their texts need, and the dialog the room for them.
void showColumnsWhole(QFileDialog& dialog) {
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        for (int column = 1; column < view->header()->count(); ++column)
            view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (places && splitter && splitter->count() == 2) {
        const int placesWidth = places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                                places->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        splitter->setSizes({placesWidth, kRoomyDialog.width() - placesWidth});
    }
    dialog.resize(dialog.sizeHint().expandedTo(kRoomyDialog));
}

// The dialog refuses a name whose folder does not exist, with Qt's own (translated) words.
class FileDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

  protected:
    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && !QFileInfo(chosen.first()).absoluteDir().exists()) {
            QMessageBox::warning(
                this, windowTitle(),
                QCoreApplication::translate("QFileDialog",
                                            "%1\nDirectory not found.\nPlease verify the "
                                            "correct directory name was given.")
                    .arg(QFileInfo(chosen.first()).absolutePath()));
            return;
        }
        QFileDialog::accept();
    }
};

}  // namespace

std::optional<std::string> askFileName(const support::FileDialogRequest& request, bool save,
                                       QWidget* parent) {
    FileDialog dialog(parent, QString::fromStdString(request.title),
                      QString::fromStdString(request.initialFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setProxyModel(new ItalianDates(&dialog));
    showColumnsWhole(dialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Account files are upper case when the program made them and lower case when others did:
    // "*.dbf" lists both, as it would on a disk whose names ignore case.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    QStringList filters;
    for (const auto& filter : request.filters)
        filters << nameFilter(filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace zup::ui
