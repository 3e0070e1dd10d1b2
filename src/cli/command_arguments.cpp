/*
 * Parses the arguments of the zup-cli commands into the places each command names, and reports a
 * wrong command line.
 */
#include "cli/command_arguments.h"

#include <iostream>

namespace zup::cli {

bool readArguments(const std::vector<std::string>& arguments, const OptionValues& options,
                   const OptionFlags& flags, const std::vector<std::string*>& names) {
    // Counts the positional names filled so far, in the order given.
    std::size_t named = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto option = options.find(argument);
        const auto flag = flags.find(argument);
        // An option takes its value only when a next argument exists and it has no value yet.
        // "--password a --password b" therefore fails: the second one matches nothing else and
        // starts with "--". A repeated flag is accepted.
        if (option != options.end() && i + 1 < arguments.size() && !*option->second)
            *option->second = arguments[++i];
        else if (flag != flags.end())
            *flag->second = true;
        else if (named < names.size() && !argument.starts_with("--"))
            *names[named++] = argument;
        else
            return false;
    }
    // A name that is missing, or given as an empty argument, fails the parse.
    for (const std::string* name : names)
        if (name->empty()) return false;
    return true;
}

bool readArguments(const std::vector<std::string>& arguments, const OptionValues& options,
                   std::string& file) {
    return readArguments(arguments, options, {}, {&file});
}

int usage(const char* line) {
    std::cerr << "Uso: zup-cli " << line << '\n';
    // 2 keeps a wrong command line apart from a failed command, which gives 1.
    return 2;
}

}  // namespace zup::cli
