#pragma once

#include <functional>

namespace zup::app {

// The program's life from its command line (an account file and its password, both optional) to
// its exit code. `opened` runs once the account named on the command line is up in its window,
// or once the main window is up when none is named: the start-up bench ends the program there.
int runProgram(int argc, char* argv[], std::function<void()> opened = {});

}  // namespace zup::app
