#include "statements/import_progress_dialog.h"

#include <QApplication>
#include <QProgressDialog>

namespace zup::statements {

namespace {

// The bar counts to this whatever the number of steps: a file's bytes do not fit an int.
constexpr int kBarSteps = 1000;

// A stage of this many steps (a file of as many bytes) takes long enough to be seen from its
// start: the rows of a large file are read into cells after its bytes, and a window that waited
// to be sure would only come up once the work was over.
constexpr std::size_t kLargeStage = std::size_t{1} << 20;

}  // namespace

ImportProgressDialog::ImportProgressDialog(QWidget* parent, const char* title)
    : window_(std::make_unique<QProgressDialog>(parent)) {
    window_->setWindowTitle(title);
    window_->setCancelButtonText("&Annulla");
    window_->setWindowModality(Qt::WindowModal);
    window_->setRange(0, kBarSteps);
    window_->setMinimumDuration(400);
    window_->setAutoReset(false);
    window_->setAutoClose(false);
    // Esc closes a dialog as rejected, which would leave the work running unseen: it stops it.
    QObject::connect(window_.get(), &QDialog::rejected, window_.get(), &QProgressDialog::cancel);
    window_->reset();
}

ImportProgressDialog::~ImportProgressDialog() = default;

void ImportProgressDialog::stage(const std::string& text, std::size_t steps) {
    steps_ = steps;
    window_->setLabelText(QString::fromStdString(text));
    window_->setRange(0, kBarSteps);
    window_->setValue(0);
    if (steps >= kLargeStage && !window_->wasCanceled()) {
        window_->show();
        QApplication::processEvents();
    }
}

bool ImportProgressDialog::reached(std::size_t done) {
    if (done >= steps_ && window_->isVisible()) {
        // The steps are over but the work of the stage may not be (the cells of a file are
        // read after its bytes): the bar says it goes on, and the window stays up.
        window_->setRange(0, 0);
    } else {
        const double part =
            steps_ == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(steps_);
        window_->setValue(static_cast<int>(std::min(1.0, part) * (kBarSteps - 1)));
    }
    QApplication::processEvents();
    return !window_->wasCanceled();
}

void ImportProgressDialog::finish() {
    window_->reset();
    window_->hide();
}

}  // namespace zup::statements
