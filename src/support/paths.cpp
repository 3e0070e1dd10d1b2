#include "support/paths.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "support/picture.h"
#include "support/text.h"

namespace zup::support {

namespace fs = std::filesystem;

std::string absolutePath(std::string_view path) {
    std::error_code ignored;
    return fs::absolute(fs::path(path), ignored).lexically_normal().string();
}

std::string_view namePart(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string upperNamePart(std::string_view path) {
    const std::string_view name = namePart(path);
    return std::string(path.substr(0, path.size() - name.size())) + upperText(name);
}

std::string existingCaseOf(std::string_view path) {
    std::error_code error;
    const fs::path wanted(path);
    if (fs::exists(fs::symlink_status(wanted, error))) return std::string(path);
    const std::string name = upperText(namePart(path));
    const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    std::string found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // The smallest of several variants, so that every run picks the same one.
        if (upperText(entry) == name && (found.empty() || entry < found)) found = entry;
    }
    if (found.empty()) return std::string(path);
    return std::string(path.substr(0, path.size() - namePart(path).size())) + found;
}

std::string CURPATH() {
    std::error_code ignored;
    std::string current = fs::current_path(ignored).string();
    if (current.empty() || current.back() != '/') current += '/';
    return current;
}

std::string FULLPATH(std::string_view fileName) {
    const std::string full = absolutePath(fileName);
    const auto slash = full.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : full.substr(0, slash);
}

bool LFNFNAME(std::string_view name) {
    static constexpr std::array<std::string_view, 11> kDevices = {
        "NUL", "CON", "PRN", "AUX", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};
    if (trimmed(name).empty()) return false;
    const std::string upper = upperText(trimmed(name));
    if (upper.find_first_of("\"*/:<>?\\|") != std::string::npos) return false;
    return std::find(kDevices.begin(), kDevices.end(), upper) == kDevices.end();
}

}  // namespace zup::support
