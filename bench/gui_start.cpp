// The program as a user starts it with an account named on the command line, ending as soon as
// the account is up in its window: cli_start_bench times this process from its start to its end.
#include <QApplication>

#include "app/program_run.h"

int main(int argc, char* argv[]) {
    return zup::app::runProgram(argc, argv, [] { QApplication::quit(); });
}
