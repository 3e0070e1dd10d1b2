#include "ui/file_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace zup::ui {

namespace {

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
