#include "ui/preview_mail.h"

#include <QProcess>
#include <QStringList>
#include <vector>

#include "reports/pdf_file_name.h"
#include "reports/tprinter.h"
#include "support/message_service.h"
#include "support/session.h"
#include "ui/preview_pdf.h"

namespace zup::ui {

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
    // Detached: a mail program may stay open as long as its message, and most hand the message
    // to a copy already running and return at once. Either way the attachment is read later,
    // so it stays in the session folder, which goes when the session ends.
    if (!QProcess::startDetached("xdg-email", {"--attach", QString::fromStdString(file)}))
        support::POPMSG("Impossibile aprire il programma di posta elettronica.",
                        support::MessageKind::Info);
}

}  // namespace zup::ui
