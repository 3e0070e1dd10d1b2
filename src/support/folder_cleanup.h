#pragma once

#include <string>
#include <string_view>

namespace zup::support {

// Empties a folder: deletes its files (not its sub-folders) in name order, stopping at the
// first one that cannot be deleted. A file held open by a live run of the program (its sharing
// byte locked) counts as one that cannot be deleted.
void DELDIR(const std::string& folder);

// True when a live run holds the file open (its sharing byte is locked).
bool heldByLiveRun(const std::string& path);

// The start-up clean-up of what earlier runs left behind: files of `programFolder` and
// session folders of `temporaryFolder` whose names begin with chr(127). A session folder whose
// marker is held by a live run is left alone.
void cleanUpLeftovers(const std::string& programFolder, const std::string& temporaryFolder);

// How a settings write names its temporary, beside the file, before six letters of its own.
inline constexpr std::string_view kIniTemporaryPrefix =
    "\x7F"
    "INI";
// The temporaries of settings writes that a crash cut short, in the folder of an account or a
// user file: a write in progress holds its temporary's sharing byte, so only leftovers go.
void cleanUpSettingsLeftovers(const std::string& folder);

}  // namespace zup::support
