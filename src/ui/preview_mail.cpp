#include "ui/preview_mail.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "reports/pdf_file_name.h"
#include "reports/tprinter.h"
#include "support/message_service.h"
#include "support/session.h"
#include "ui/preview_pdf.h"

namespace zup::ui {

namespace {

namespace fs = std::filesystem;

// How often, and for how long, the launcher's exit status is looked for. A mail program that
// is still starting after the watch has at least been found.
constexpr int kStatusPollMs = 100;
constexpr int kStatusWatchMs = 60000;

// The launcher runs detached, so that a mail program that stays open as long as its message
// outlives the preview and the program; its exit status comes back through a file.
constexpr const char* kLauncher = "xdg-email --attach \"$1\"; echo $? > \"$2\"";

std::optional<int> exitStatus(const fs::path& file) {
    std::ifstream in(file);
    int status = 0;
    if (!(in >> status)) return std::nullopt;
    return status;
}

// A folder the session's end does not empty: the user's documents, else the home folder.
fs::path lastingFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    std::error_code error;
    if (!documents.isEmpty() && fs::is_directory(documents.toStdString(), error))
        return documents.toStdString();
    return QDir::homePath().toStdString();
}

// The PDF moved out of the session folder under a name no file there has; where it stayed
// when it cannot be moved.
fs::path keepPdf(const fs::path& file) {
    const fs::path folder = lastingFolder();
    fs::path kept = folder / file.filename();
    std::error_code error;
    for (int copy = 2; fs::exists(kept, error) && copy < 1000; ++copy)
        kept = folder / (file.stem().string() + " (" + std::to_string(copy) + ")" +
                         file.extension().string());
    if (fs::exists(kept, error)) return file;
    fs::rename(file, kept, error);
    if (!error) return kept;
    error.clear();
    fs::copy_file(file, kept, error);
    if (error) return file;
    fs::remove(file, error);
    return kept;
}

void tellNoMailProgram(const fs::path& file) {
    const fs::path kept = keepPdf(file);
    support::POPMSG(
        "Nessun programma di posta elettronica è configurato.;;Il PDF è stato "
        "salvato in " +
            kept.string() + ".",
        support::MessageKind::Info);
}

// Looks for the launcher's exit status until it comes or the watch ends; a failure is told
// as soon as it is known.
void watchLauncher(const fs::path& status, const fs::path& file) {
    auto* timer = new QTimer(QCoreApplication::instance());
    QElapsedTimer watched;
    watched.start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, watched, status, file] {
        const auto code = exitStatus(status);
        if (!code && watched.elapsed() < kStatusWatchMs) return;
        timer->stop();
        timer->deleteLater();
        std::error_code error;
        fs::remove(status, error);
        if (code && *code != 0) tellNoMailProgram(file);
    });
    timer->start(kStatusPollMs);
}

}  // namespace

std::string mailFolder() {
    const std::string& session = support::access().ACS_TEMP;
    return session.empty() ? support::temporaryFolder() : session;
}

void sendPdfByMail(const reports::TPrinter& job) {
    const std::string file = reports::mailPdfPath(mailFolder(), job.document());
    std::vector<int> all;
    for (int page = 1; page <= static_cast<int>(job.pages().size()); ++page)
        all.push_back(page);
    if (!makePdf(job, all, file)) return;
    static int sent = 0;
    // A temporary of the program: its name begins with the character of code 127.
    const fs::path status = fs::path(mailFolder()) / ("\x7f"
                                                      "posta" +
                                                      std::to_string(++sent));
    std::error_code error;
    fs::remove(status, error);
    if (!QProcess::startDetached("/bin/sh", {"-c", kLauncher, "sh", QString::fromStdString(file),
                                             QString::fromStdString(status.string())})) {
        tellNoMailProgram(file);
        return;
    }
    watchLauncher(status, file);
}

}  // namespace zup::ui
