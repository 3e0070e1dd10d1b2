#pragma once

namespace zup::support {

// A wait for another process (an open it prevents, a lock it holds) can be given up from
// outside: Ctrl+C at a terminal. A signal handler may call waitingForOthers and breakWait; the
// waits look at waitBroken between two tries and give up with the abort signal before anything
// of theirs is written. Once broken, every later wait of the run gives up instead of waiting:
// the command is ending.
bool waitingForOthers();
void breakWait();
bool waitBroken();

// Marks the time the program waits for another process.
class OthersWait {
  public:
    OthersWait();
    ~OthersWait();
    OthersWait(const OthersWait&) = delete;
    OthersWait& operator=(const OthersWait&) = delete;
};

// Puts the flags back, for a test that breaks a wait and goes on.
void resetWaitBreakForTesting();

}  // namespace zup::support
