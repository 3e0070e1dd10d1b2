/*
 * Removes a stored column mapping from an account's settings. The key is found by letting
 * keepMapping write a bare mapping into an empty document and reading its key back, so the form
 * always matches what keepMapping writes. forgetAccountMapping reads the settings, removes the
 * key, writes them back and returns the remaining mappings.
 */
#include "statements/mapping_editing.h"

#include "statements/settings_document.h"
#include "support/storage/error_rule.h"
#include "support/text.h"

namespace zup::statements {

namespace {

// The key a mapping is kept under, as keepMapping writes it.
std::string keyOf(const std::string& headerKey) {
    support::IniDocument scratch = support::IniDocument::parse("");
    ColumnMapping mapping;
    mapping.headerKey = headerKey;
    keepMapping(scratch, mapping);
    const std::vector<std::string> keys = scratch.keys(kMappingSection);
    // Empty when keepMapping wrote nothing for this header; forgetMapping then leaves the settings
    // untouched.
    return keys.empty() ? std::string() : keys.front();
}

}  // namespace

void forgetMapping(support::IniDocument& settings, const std::string& headerKey) {
    const std::string key = keyOf(headerKey);
    if (!key.empty()) settings.removeKeys(kMappingSection, {support::upperAscii(key)});
}

std::optional<std::vector<ColumnMapping>> forgetAccountMapping(const std::string& basePath,
                                                               const std::string& headerKey) {
    std::optional<std::vector<ColumnMapping>> mappings;
    support::guarded([&] {
        support::IniDocument settings = settingsDocument(basePath);
        forgetMapping(settings, headerKey);
        writeSettings(basePath, settings);
        // Assigned last, so the result stays empty unless reading, removing and writing all went
        // through first.
        mappings = mappingsFrom(settings);
    });
    return mappings;
}

}  // namespace zup::statements
