#include "accounts/base_path.h"

#include <sys/stat.h>

#include "support/paths.h"
#include "support/text.h"

namespace zup::accounts {

namespace {

std::string accountFile(std::string_view basePath, std::string_view extension) {
    return support::existingCaseOf(support::upperNamePart(std::string(basePath) + ".") +
                                   std::string(extension));
}

bool exists(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0;
}

// The file's path without its four-character extension (".DBF" in any case).
std::string withoutExtension(const std::string& file) {
    return file.substr(0, file.size() - 4);
}

// Upper-case "DBF" always; on this platform other programs write ".dbf", and the file dialog
// lists those too, so another letter case is taken when it names a table that is there.
bool acceptedExtension(const std::string& path) {
    if (path.ends_with("DBF")) return true;
    struct stat st {};
    return path.size() > 4 && support::upperText(path.substr(path.size() - 4)) == ".DBF" &&
           ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::optional<std::string> accountBasePath(std::string_view chosenPath) {
    std::string path = support::absolutePath(chosenPath);
    if (support::namePart(path).find('.') == std::string_view::npos) path += ".DBF";
    if (!acceptedExtension(path)) return std::nullopt;
    const std::string_view name = support::namePart(path);
    const std::string typed = path.substr(0, path.size() - name.size() + name.rfind('.'));
    // The account is named as its files are: those there are, or the upper-case ones it makes.
    for (const std::string& file : {tableFile(typed), settingsFile(typed)})
        if (exists(file)) return withoutExtension(file);
    return support::upperNamePart(typed);
}

std::string tableFile(std::string_view basePath) {
    return accountFile(basePath, "DBF");
}

std::string settingsFile(std::string_view basePath) {
    return accountFile(basePath, "CFG");
}

std::string importJournalFile(std::string_view basePath) {
    return accountFile(basePath, "IMP");
}

std::string indexFile(std::string_view basePath) {
    return accountFile(basePath, "NTX");
}

bool sameAccount(std::string_view a, std::string_view b) {
    const std::string tableA = tableFile(a), tableB = tableFile(b);
    struct stat stA {
    }, stB{};
    if (::stat(tableA.c_str(), &stA) == 0 && ::stat(tableB.c_str(), &stB) == 0)
        return stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino;
    return tableA == tableB;
}

}  // namespace zup::accounts
