/*
 * Opens, creates and closes tables in numbered work areas, and reports whether another process
 * holds a table. DBOPEN makes one attempt through tryOpen. If that fails, it clears the message on
 * screen, disables the active window and lets waitForOpen retry until the open succeeds or the
 * wait is broken. It then restores the earlier message and throws AbortSignal if the open still
 * failed. Closing an area also removes the view file kept for its number in the session folder.
 */
#include <chrono>
#include <filesystem>

#include "support/message_service.h"
#include "support/storage/drive_checks.h"
#include "support/storage/error_rule.h"
#include "support/storage/lock_clock.h"
#include "support/storage/table_access.h"
#include "support/storage/wait_break.h"
#include "support/storage/work_areas.h"
#include "support/user_port.h"

namespace zup::support {

namespace {

// The loop waits this long before each attempt, so it makes at most about fifty attempts a second.
constexpr auto kOpenRetryPause = std::chrono::milliseconds(20);

// The ".DBF" name from diskFileName is made absolute and lexically normalized, so two relative
// spellings of one table give the same path.
std::string fullPath(std::string_view file) {
    return std::filesystem::absolute(diskFileName(file, ".DBF")).lexically_normal().string();
}

// For example "/data/SALES.DBF" gives "SALES".
std::string defaultAlias(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// One attempt; false when another process prevented it (the error rule set the flag).
bool tryOpen(bool newArea, const std::string& path, const std::string& alias,
             storage::TableOpenOptions options) {
    // The flag is cleared first so that a flag left by an earlier call does not count as this
    // attempt failing.
    setNETERR(false);
    // With newArea set, every retry selects the first free area again.
    if (newArea) selectFirstFree();
    WorkArea& target = currentArea();
    const bool done = underErrorRule([&] { target.open(path, alias, options); });
    return done && !NETERR() && target.used();
}

std::string viewFileOf(int areaNumber) {
    // DBCLOSE removes this file by area number, and CLOSEALL removes every file with this prefix
    // and the ".NTX" suffix.
    return sessionFolder() + "\x7fVIEW" + std::to_string(areaNumber) + ".NTX";
}

// Shows the wait window and tries again until the open succeeds (true) or the wait is broken.
bool waitForOpen(bool newArea, const std::string& path, const std::string& name,
                 storage::TableOpenOptions options) {
    const OthersWait waiting;
    PopOptions wait;
    if (!options.shared) wait.title = "Attenzione";
    POPMSG(options.shared ? "E' in corso un'operazione di sistema..."
                          : "Spegnere tutti i terminali...",
           wait);
    bool opened = false;
    // A break is checked before each attempt, and events are processed after each one so the user
    // can break the wait.
    while (!opened && !waitBroken()) {
        lockClock().pause(kOpenRetryPause);
        opened = tryOpen(newArea, path, name, options);
        userPort().processEvents();
    }
    POPMSG(std::nullopt);
    return opened;
}

}  // namespace

WorkArea& DBOPEN(bool newArea, std::string_view file, std::string_view alias, bool shared,
                 bool readOnly) {
    // The wait replaces the current message, so it is saved here and shown again only if one was
    // showing.
    const std::string remembered = CURMSG();
    const std::string path = fullPath(file);
    const std::string name = alias.empty() ? defaultAlias(path) : std::string(alias);
    const storage::TableOpenOptions options{shared, readOnly};
    // When the first attempt succeeds, the window and the message are left untouched.
    if (tryOpen(newArea, path, name, options)) return currentArea();
    POPMSG(std::nullopt);
    userPort().disableActiveWindow();
    const bool opened = waitForOpen(newArea, path, name, options);
    userPort().enableDisabledWindow();
    if (!remembered.empty()) POPMSG(remembered);
    if (!opened) throw AbortSignal();
    return currentArea();
}

void DBGEN(std::string_view file, const std::vector<FieldSpec>& fields, std::uint64_t minimumFree) {
    const std::string path = fullPath(file);
    if (ISFULL(driveOf(path), minimumFree)) throw AbortSignal();
    underErrorRule([&] { storage::Table::create(path, fields); });
}

void DBCLOSE(WorkArea& target) {
    if (!target.used()) return;
    underErrorRule([&] { target.close(); });
    storage::fileLayer().remove(viewFileOf(target.number()));
}

void DBCLOSE(std::string_view alias) {
    // An empty alias means the current area, and an alias that finds no area does nothing.
    WorkArea* target = alias.empty() ? &currentArea() : findArea(alias);
    if (target) DBCLOSE(*target);
}

void CLOSEALL() {
    for (int number : areasInUse())
        underErrorRule([&] { area(number).close(); });
    SELECT(1);
    std::error_code ec;
    // An empty session folder means the working directory; the error_code overload ends the scan
    // without throwing when the folder cannot be read.
    const std::string folder = sessionFolder().empty() ? "." : sessionFolder();
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // At least 9 characters, the 5 of the prefix plus ".NTX", so the prefix and the suffix
        // cannot overlap.
        if (name.rfind("\x7fVIEW", 0) == 0 && name.size() >= 9 &&
            name.compare(name.size() - 4, 4, ".NTX") == 0)
            storage::fileLayer().remove(entry.path().string());
    }
}

bool NETUSED(std::string_view file) {
    const std::string path = fullPath(file);
    std::error_code ec;
    // A file that does not exist counts as not in use.
    if (!std::filesystem::exists(path, ec)) return false;
    bool used = false;
    underErrorRule([&] {
        auto handle = storage::fileLayer().open(path, storage::OpenMode::ReadOnly);
        // Table::open holds the sharing byte with a read lock when shared and a write lock when
        // exclusive, so asking about a write lock finds both kinds.
        used = handle->heldElsewhere(storage::kSharingByte, 1, storage::LockKind::Write);
    });
    return used;
}

}  // namespace zup::support
