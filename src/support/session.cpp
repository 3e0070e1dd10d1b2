#include "support/session.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "support/folder_cleanup.h"
#include "support/storage/dbf_table.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/storage/file_layer.h"
#include "support/storage/lock_table.h"
#include "support/storage/work_areas.h"

namespace zup::support {

namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = "USER";
constexpr const char* kSharedUserFile = "USER.USR";

std::unique_ptr<storage::FileHandle>& marker() {
    static std::unique_ptr<storage::FileHandle> handle;
    return handle;
}

void createFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw osError(errno, folder, "mkdir", kGenCreate);
}

// The marker is created, then held with exclusive sharing: its sharing byte write-locked.
void holdMarker(const std::string& folder) {
    const std::string path = folder + "/" + kMarker;
    auto handle = storage::fileLayer().open(path, storage::OpenMode::Create);
    if (!handle->tryLock(storage::kSharingByte, 1, storage::LockKind::Write))
        throw osError(EBUSY, path, "open", kGenOpen);
    marker() = std::move(handle);
}

}  // namespace

AccessVariables& access() {
    static AccessVariables variables;
    return variables;
}

void resetAccessVariables() {
    access() = AccessVariables{};
}

std::string temporaryFolder() {
    for (const char* name : {"TEMP", "TMPDIR"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "/tmp";
}

void USER() {
    SLOCK();
    const std::string name = GETNEWFNAME();
    std::string folder = temporaryFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    folder += "/" + name;
    if (!fs::exists(kSharedUserFile)) access().ACS_USER = name;
    const bool made = underErrorRule([&] {
        createFolder(folder);
        holdMarker(folder);
    });
    if (!made) throw AbortSignal();
    access().ACS_TEMP = folder + "/";
    setSessionName(name);
    setSessionFolder(access().ACS_TEMP);
    SUNLOCK();
}

void endSession() {
    if (access().ACS_TEMP.empty()) return;
    marker().reset();
    const std::string folder = access().ACS_TEMP.substr(0, access().ACS_TEMP.size() - 1);
    DELDIR(folder);
    std::error_code ignored;
    fs::remove(folder, ignored);
    const std::string userFile = access().ACS_USER + ".USR";
    if (access().ACS_USER != "USER" && fs::exists(userFile, ignored) &&
        fs::file_size(userFile, ignored) == 0)
        fs::remove(userFile, ignored);
    access().ACS_TEMP.clear();
    setSessionName(std::string(8, ' '));
    setSessionFolder({});
}

}  // namespace zup::support
