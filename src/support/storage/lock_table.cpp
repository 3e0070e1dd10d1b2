#include "support/storage/lock_table.h"

#include <filesystem>

#include "support/storage/errors.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"

namespace zup::support {

namespace {

constexpr const char* kLockTable = "NET.";

bool sessionBlank() {
    return sessionName().find_first_not_of(' ') == std::string::npos;
}

}  // namespace

void SCREATE() {
    std::error_code ec;
    if (std::filesystem::exists("NET", ec)) return;
    try {
        DBGEN(kLockTable, {FieldSpec{"LOCK", 'C', 1, 0}});
        DBOPEN(false, kLockTable, "", true, false);
        DBAPP();
        DBCLOSE();
    } catch (const AbortSignal&) {
        endProgram(1);
    } catch (const DbError&) {
        endProgram(1);
    }
}

void SLOCK() {
    if (sessionBlank()) return;
    const int remembered = currentAreaNumber();
    SELECT(kLockTableArea);
    DBOPEN(false, kLockTable, "", true, false);
    DBLOCK(true);
    SELECT(remembered);
}

void SUNLOCK() {
    if (sessionBlank()) return;
    const int remembered = currentAreaNumber();
    SELECT(kLockTableArea);
    DBCLOSE();
    SELECT(remembered);
}

}  // namespace zup::support
