/*
 * Runs a session's start-up and shut-down, and holds the two folders startUp fills from the
 * working folder; both are empty strings until then.
 */
#include "app/startup.h"

#include "support/folder_cleanup.h"
#include "support/paths.h"
#include "support/session.h"
#include "support/storage/errors.h"
#include "support/storage/lock_table.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"

namespace zup::app {

std::string& PATH() {
    static std::string folder;
    return folder;
}

std::string& programFolder() {
    static std::string folder;
    return folder;
}

std::string userFile() {
    return support::access().ACS_USER + ".USR";
}

bool startUp() {
    support::setDeletedHidden(true);
    support::setUpperCaseFileNames(true);
    support::resetAccessVariables();
    support::cleanUpLeftovers(".", support::temporaryFolder());
    PATH() = support::CURPATH();
    // The trailing separator is dropped: "/data/zup/" becomes "/data/zup"; a path of one
    // character, such as "/", stays as it is.
    programFolder() = PATH().size() > 1 ? PATH().substr(0, PATH().size() - 1) : PATH();
    bool lockTableReady = true;
    // SCREATE reports a lock-table failure by asking the program to exit; this hook turns that
    // into a flag, and it is cleared before anything else can call it.
    support::setProgramExit([&](int) { lockTableReady = false; });
    support::SCREATE();
    support::setProgramExit(nullptr);
    if (!lockTableReady) return false;
    // USER can end start-up by throwing AbortSignal, and the run then stops.
    try {
        support::USER();
    } catch (const support::AbortSignal&) {
        return false;
    }
    return true;
}

void shutDown() {
    support::CLOSEALL();
    support::endSession();
}

}  // namespace zup::app
