#include "support/folder_cleanup.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "support/storage/dbf_table.h"
#include "support/storage/errors.h"
#include "support/storage/file_layer.h"

namespace zup::support {

namespace {

namespace fs = std::filesystem;

constexpr char kTemporaryMark = '\x7F';

std::vector<fs::path> sortedEntries(const std::string& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool isTemporaryName(const fs::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == kTemporaryMark;
}

bool deleteFile(const fs::path& file) {
    if (heldByLiveRun(file.string())) return false;
    std::error_code error;
    return fs::remove(file, error) && !error;
}

}  // namespace

bool heldByLiveRun(const std::string& path) {
    try {
        auto handle = storage::fileLayer().open(path, storage::OpenMode::ReadOnly);
        return handle->heldElsewhere(storage::kSharingByte, 1, storage::LockKind::Write);
    } catch (const DbError&) {
        return false;
    }
}

void DELDIR(const std::string& folder) {
    for (const fs::path& entry : sortedEntries(folder)) {
        std::error_code error;
        if (fs::is_directory(fs::symlink_status(entry, error))) continue;
        if (!deleteFile(entry)) return;
    }
}

void cleanUpLeftovers(const std::string& programFolder, const std::string& temporaryFolder) {
    for (const fs::path& entry : sortedEntries(programFolder)) {
        std::error_code error;
        if (isTemporaryName(entry) && fs::is_regular_file(fs::symlink_status(entry, error)))
            deleteFile(entry);
    }
    for (const fs::path& entry : sortedEntries(temporaryFolder)) {
        std::error_code error;
        if (!isTemporaryName(entry) || !fs::is_directory(fs::symlink_status(entry, error)))
            continue;
        // A live run's marker protects its whole folder, whatever the listing order.
        if (heldByLiveRun((entry / "USER").string())) continue;
        DELDIR(entry.string());
        fs::remove(entry, error);  // fails, and is meant to, when files remain
    }
}

void cleanUpSettingsLeftovers(const std::string& folder) {
    for (const fs::path& entry : sortedEntries(folder)) {
        std::error_code error;
        if (entry.filename().string().starts_with(kIniTemporaryPrefix) &&
            fs::is_regular_file(fs::symlink_status(entry, error)))
            deleteFile(entry);
    }
}

}  // namespace zup::support
