#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zup::cli {

// The options of a command that take a value, each with the place its value goes.
using OptionValues = std::map<std::string, std::optional<std::string>*>;
// The options of a command that stand alone, each with the switch it turns on.
using OptionFlags = std::map<std::string, bool*>;

// Reads a command's arguments: the names it takes, in order (every one of them required),
// options followed by their value, each at most once, and flags. False for anything else.
bool readArguments(const std::vector<std::string>& arguments, const OptionValues& options,
                   const OptionFlags& flags, const std::vector<std::string*>& names);

// The same for a command that takes one file name and no flags.
bool readArguments(const std::vector<std::string>& arguments, const OptionValues& options,
                   std::string& file);

// Says how the command is used, on standard error; the exit status of a wrong command line.
int usage(const char* line);

}  // namespace zup::cli
