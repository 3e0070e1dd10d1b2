#pragma once

#include <string>

namespace zup::support {

// Copies a file byte for byte, replacing the target. A write that takes fewer bytes than were
// read (a full disk) raises the copy write error; other failures raise the file error of the
// operation. Either way the error names the file concerned.
void copyFile(const std::string& from, const std::string& to);

}  // namespace zup::support
