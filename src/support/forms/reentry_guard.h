#pragma once

namespace zup::support {

// Raises a flag for the life of a scope, so that a rule started again from inside itself (a
// message box's event loop, a repaint) can tell, and lowers it however the scope ends.
class ReentryGuard {
  public:
    explicit ReentryGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~ReentryGuard() { flag_ = false; }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;

  private:
    bool& flag_;
};

}  // namespace zup::support
