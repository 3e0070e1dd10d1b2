#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zup::cli {

// The options of a command that take a value, each with the place its value goes.
using OptionValues = std::map<std::string, std::optional<std::string>*>;

// Reads a command's arguments: one file name and options followed by their value, each option
// at most once. False for anything else, or when no file is named.
bool readArguments(const std::vector<std::string>& arguments, const OptionValues& options,
                   std::string& file);

// Says how the command is used, on standard error; the exit status of a wrong command line.
int usage(const char* line);

}  // namespace zup::cli
