// The program as a user starts it with an account named on the command line, ending as soon as
// the account is up and drawn in its window: it prints that moment (steady clock, nanoseconds since
// its epoch), up to which cli_start_bench times it, and closes as the program does.
#include <QApplication>
#include <chrono>
#include <cstdio>

#include "app/program_run.h"

int main(int argc, char* argv[]) {
    return zup::app::runProgram(argc, argv, [] {
        // What the open asked to be drawn is drawn before the moment is taken.
        QApplication::processEvents();
        const auto moment = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("%lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(moment).count()));
        std::fflush(stdout);
        QApplication::quit();
    });
}
