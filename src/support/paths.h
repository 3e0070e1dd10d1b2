#pragma once

#include <string>
#include <string_view>

namespace zup::support {

// The current folder as "/" for the root, else "/folder/path/" (a trailing separator).
std::string CURPATH();
// The folder that holds a file, as a full path: no trailing "/" except for the root.
std::string FULLPATH(std::string_view fileName);
// Whether a name (without folder) is acceptable as a file name: not blank, none of the
// characters " * / : < > ? \ |, and not a reserved device name (NUL, CON, PRN, AUX, LPT1-3,
// COM1-4).
bool LFNFNAME(std::string_view name);

// The absolute, lexically normal form of a path (no symbolic links resolved).
std::string absolutePath(std::string_view path);
// The name part of a path: the text after the last "/".
std::string_view namePart(std::string_view path);
// The path with its name part in upper case, as every table and file name the program hands
// to the file system; the folders keep their case.
std::string upperNamePart(std::string_view path);

// The file a path (its name part already upper case) stands for on a disk whose names are
// case-sensitive: the path itself when such a file exists; otherwise an existing file of its
// folder whose name differs only in letter case (other programs write "conto.dbf"), so that
// the program opens, replaces or erases that file and never makes a second one beside it;
// otherwise the path, for a file still to be created.
std::string existingCaseOf(std::string_view path);

}  // namespace zup::support
