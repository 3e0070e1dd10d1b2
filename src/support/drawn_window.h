#pragma once

namespace zup::support {

// A window that draws what it reads from a table. A command that changes the table's order
// underneath it holds its drawing back meanwhile, so that it never shows the passing order.
class DrawnWindow {
  public:
    virtual ~DrawnWindow() = default;
    virtual void suspendDrawing() = 0;
    virtual void resumeDrawing() = 0;
};

// Holds a window's drawing back for as long as it lives, on every way out; a command run
// without a window (the command line) passes none.
class DrawingSuspended {
  public:
    explicit DrawingSuspended(DrawnWindow* window) : window_(window) {
        if (window_) window_->suspendDrawing();
    }
    ~DrawingSuspended() { resume(); }
    DrawingSuspended(const DrawingSuspended&) = delete;
    DrawingSuspended& operator=(const DrawingSuspended&) = delete;

    void resume() {
        if (window_) window_->resumeDrawing();
        window_ = nullptr;
    }

  private:
    DrawnWindow* window_;
};

}  // namespace zup::support
