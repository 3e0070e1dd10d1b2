#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zup::support {

// A "drive" is the folder that holds a file; "." stands for the current folder.
std::string driveOf(std::string_view path);

// Each check that fails tells the user (kind 1) after releasing the lock table.
// True when the folder can be used ("Disco non pronto." otherwise, when `message`).
bool ISREADY(std::string_view drive, bool message = true);
// True when nothing can be written in the folder ("Disco protetto da scrittura.").
bool ISPROTECTED(std::string_view drive);
// True when the folder has less than `minimum` bytes free ("Spazio su disco insufficiente.");
// an empty drive is never full.
bool ISFULL(std::string_view drive, std::uint64_t minimum = 8192);
// True when the file exists and cannot be opened for writing ("File non accessibile.").
bool ISREADONLY(std::string_view file);
// Deletes the file after the checks (AbortSignal when one fails). A file that another open
// holds is left in place, without a word.
void DELFILE(std::string_view file);

// Where the free space of a folder comes from; tests install their own figure.
void setFreeSpaceProbe(std::function<std::uint64_t(const std::string& folder)> probe);

}  // namespace zup::support
