#include "accounts/base_path.h"

#include "support/paths.h"

namespace zup::accounts {

std::optional<std::string> accountBasePath(std::string_view chosenPath) {
    std::string path = support::absolutePath(chosenPath);
    if (support::namePart(path).find('.') == std::string_view::npos) path += ".DBF";
    if (!path.ends_with("DBF")) return std::nullopt;
    const std::string_view name = support::namePart(path);
    return path.substr(0, path.size() - name.size() + name.rfind('.'));
}

std::string tableFile(std::string_view basePath) {
    return support::upperNamePart(std::string(basePath) + ".DBF");
}

std::string settingsFile(std::string_view basePath) {
    return support::upperNamePart(std::string(basePath) + ".CFG");
}

std::string indexFile(std::string_view basePath) {
    return support::upperNamePart(std::string(basePath) + ".NTX");
}

}  // namespace zup::accounts
