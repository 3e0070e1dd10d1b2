#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <vector>

class QAction;
class QDialog;
class QEventLoop;
class QLabel;

namespace zup::reports {
class TPrinter;
}

namespace zup::ui {

class PreviewPageView;

// The print preview of a job's recorded pages: read them, print them on any printer, save
// them as a PDF or send them by e-mail. While it is open the window that was active and the
// windows that own it are hidden.
class PreviewWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit PreviewWindow(reports::TPrinter& job, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Shows the preview maximised, with `owner` and the windows that own it hidden, and
    // returns when the user closes it.
    void exec(QWidget* owner);

    PreviewPageView* view() const { return view_; }
    QString pageIndicator() const;
    // The toolbar command of a bitmap name ("TOP", "PRINT", ...).
    QAction* command(const QString& bitmap) const;

    void print();
    void savePdf();
    void sendMail();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void createToolBar();
    void showPageIndicator();
    void hideOwners(QWidget* owner);
    void showOwners();

    reports::TPrinter& job_;
    PreviewPageView* view_ = nullptr;
    QLabel* indicator_ = nullptr;
    QEventLoop* loop_ = nullptr;
    // The windows hidden at opening, each with where its frame was.
    struct HiddenWindow {
        QPointer<QWidget> window;
        QPoint framePosition;
    };
    std::vector<HiddenWindow> hidden_;
};

// Runs a dialog modally until it is closed and returns its result. Not QDialog::exec: hiding a
// dialog ends exec, and a preview hides the dialog it was started from for as long as it is
// open; a dialog that prints must outlive its preview.
int execAcrossPreviews(QDialog& dialog);

}  // namespace zup::ui
