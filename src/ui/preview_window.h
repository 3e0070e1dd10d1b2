#pragma once

#include <QMainWindow>
#include <QPointer>
#include <vector>

class QAction;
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

  private:
    void createToolBar();
    void showPageIndicator();
    void hideOwners(QWidget* owner);
    void showOwners();

    reports::TPrinter& job_;
    PreviewPageView* view_ = nullptr;
    QLabel* indicator_ = nullptr;
    QEventLoop* loop_ = nullptr;
    std::vector<QPointer<QWidget>> hidden_;
};

}  // namespace zup::ui
