#pragma once

#include <QPointer>
#include <memory>

#include "statements/import_progress.h"

class QProgressDialog;
class QWidget;

namespace zup::statements {

// The progress of an import in a window over `parent`: the stage's text, a bar and "Annulla",
// which stops the work with nothing written. Shown at once for a large stage (a file of a
// megabyte or more), else only when a stage lasts long enough to be seen; once a stage's steps
// are all done the window stays up, its bar busy, until the next stage or the end. Titled by the
// command it works for.
class ImportProgressDialog : public ImportProgress {
  public:
    explicit ImportProgressDialog(QWidget* parent, const char* title = "Importa movimenti");
    ~ImportProgressDialog() override;

    void stage(const std::string& text, std::size_t steps) override;
    bool reached(std::size_t done) override;
    void finish() override;

    QProgressDialog* window() const { return window_.get(); }

  private:
    std::unique_ptr<QProgressDialog> window_;
    std::size_t steps_ = 0;
};

}  // namespace zup::statements
