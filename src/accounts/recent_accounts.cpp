#include "accounts/recent_accounts.h"

#include <algorithm>

#include "accounts/base_path.h"
#include "support/ini_file.h"

namespace zup::accounts {

namespace {

constexpr const char* kSection = "Mru";

std::string keyOf(int position) {
    return "Mru" + std::to_string(position);
}

}  // namespace

RecentAccounts::RecentAccounts(std::string userFile, int capacity)
    : userFile_(std::move(userFile)), capacity_(capacity) {}

std::vector<std::string> RecentAccounts::load() const {
    std::vector<std::string> entries;
    const auto document = support::readIniFile(userFile_);
    if (!document) return entries;
    for (int n = 1; n <= capacity_; ++n) {
        const auto value = document->get(kSection, keyOf(n));
        if (value && !value->empty()) entries.push_back(*value);
    }
    return entries;
}

std::vector<std::string> RecentAccounts::save(const std::string& entry) const {
    std::vector<std::string> entries = load();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const std::string& e) { return sameAccount(e, entry); });
    if (found != entries.end()) entries.erase(found);
    entries.insert(entries.begin(), entry);
    if (static_cast<int>(entries.size()) > capacity_) entries.resize(capacity_);

    auto document = support::readIniFile(userFile_).value_or(support::IniDocument::parse(""));
    for (std::size_t i = 0; i < entries.size(); ++i)
        document.set(kSection, keyOf(static_cast<int>(i) + 1), entries[i]);
    support::writeIniFile(userFile_, document);
    return entries;
}

}  // namespace zup::accounts
