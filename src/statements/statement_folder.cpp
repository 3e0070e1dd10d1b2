/*
 * Remembers the folder of the last statement chosen in a user INI file, and gives it back for the
 * next file dialog while that folder still exists.
 */
#include "statements/statement_folder.h"

#include <filesystem>
#include <system_error>

#include "support/ini_file.h"

namespace zup::statements {

namespace {

constexpr const char* kSection = "Estratti";
constexpr const char* kKey = "Cartella";

}  // namespace

std::string statementFolder(const std::string& userFile, const std::string& otherwise) {
    const auto document = support::readIniFile(userFile);
    if (!document) return otherwise;
    const auto folder = document->get(kSection, kKey);
    std::error_code failure;
    // An error while checking the folder counts as no folder, giving `otherwise`.
    if (!folder || folder->empty() || !std::filesystem::is_directory(*folder, failure))
        return otherwise;
    return folder->back() == '/' ? *folder : *folder + '/';
}

void rememberStatementFolder(const std::string& userFile, const std::string& statement) {
    std::error_code failure;
    const std::filesystem::path path = std::filesystem::absolute(statement, failure);
    // lexically_normal drops . and .. parts, so "/a/b/../c/s.csv" is kept as "/a/c"; a failed
    // absolute path is empty and keeps nothing.
    const std::string folder = path.lexically_normal().parent_path().string();
    if (folder.empty()) return;
    auto document = support::readIniFile(userFile).value_or(support::IniDocument::parse(""));
    // An unchanged folder is not written again.
    if (document.get(kSection, kKey) == folder) return;
    document.set(kSection, kKey, folder);
    support::writeIniFile(userFile, document);
}

}  // namespace zup::statements
