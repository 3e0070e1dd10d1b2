#include "cli/command_arguments.h"

#include <iostream>

namespace zup::cli {

bool readArguments(const std::vector<std::string>& arguments, const OptionValues& options,
                   std::string& file) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto option = options.find(argument);
        if (option != options.end() && i + 1 < arguments.size() && !*option->second)
            *option->second = arguments[++i];
        else if (file.empty() && !argument.starts_with("--"))
            file = argument;
        else
            return false;
    }
    return !file.empty();
}

int usage(const char* line) {
    std::cerr << "Uso: zup-cli " << line << '\n';
    return 2;
}

}  // namespace zup::cli
