#pragma once

#include <string>

namespace zup::app {

// The start-up of a run, in order: process-wide settings, clean-up of what earlier runs left
// behind, the folder the file dialogs start in, the lock table and the session. False when the
// run cannot go on (the user has been told, where there was something to tell).
bool startUp();

// The end of a run: every table closed, the session folder removed.
void shutDown();

// The folder in which the file dialogs open, with a trailing "/"; new and open replace it.
std::string& PATH();

// The program's folder: the working folder at start-up, which holds CAUSALI.DBF, NET, ZUP.INI
// and the user file.
std::string& programFolder();

// The user file of this run: ACS_USER + ".USR" in the program folder.
std::string userFile();

}  // namespace zup::app
