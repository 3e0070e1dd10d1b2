/*
 * Hands the command line to runProgram and returns its exit code.
 */
#include "app/program_run.h"

int main(int argc, char* argv[]) {
    return zup::app::runProgram(argc, argv);
}
