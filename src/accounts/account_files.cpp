#include "accounts/account_files.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "accounts/account_settings.h"
#include "accounts/account_values.h"
#include "accounts/base_path.h"
#include "statements/statement_import.h"
#include "support/crypt.h"
#include "support/message_service.h"
#include "support/program.h"
#include "support/storage/area_checks.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"

namespace zup::accounts {

namespace {

using support::storage::FieldSpec;

// The date index keeps deleted movements out and equal dates in the order they were added.
void buildDateIndex(support::WorkArea& table, std::string_view basePath, bool sortedAtOnce) {
    support::ORDCONDSET(table, {"!DELETED()", {}, false, sortedAtOnce});
    support::ORDBUILD(table, indexFile(basePath), "", "DATA");
}

AccountSettings initialSettings() {
    AccountValues values;
    values.setSignature(support::PRG_ID);
    values.setBank("");
    values.setHolder(1, "");
    values.setHolder(2, "");
    values.setIban("");
    values.setCarriedBalance(Numeric(0));
    values.clearPassword();
    return values.settings();
}

void eraseFiles(std::initializer_list<std::string> files) {
    std::error_code ignored;
    for (const std::string& file : files)
        std::filesystem::remove(file, ignored);
}

// The exclusive open packs the table and writes the index beside it.
void openForWriting(support::WorkArea& table, std::string_view basePath, bool listed) {
    // A table laid out otherwise is refused before the pack writes to it (the note would land
    // in a memo pointer, an amount in a text field); the pack refuses a damaged record.
    support::requireFields(table, movementFields());
    // An import a crash cut short is settled while its movements are where it left them.
    statements::settleInterruptedImport(table, std::string(basePath));
    table.pack();
    buildDateIndex(table, basePath, listed);
}

// Shared and read-only, nothing written: the index stays in memory, the deleted movements
// stay in the table (the index leaves them out), a damaged record is refused all the same.
void openForReading(support::WorkArea& table, std::string_view basePath, bool listed) {
    table.keepOrdersInMemory();
    support::requireFields(table, movementFields());
    support::checkRecords(table);
    buildDateIndex(table, basePath, listed);
}

}  // namespace

bool onReadOnlyMedia(std::string_view basePath) {
    const std::string table = tableFile(basePath);
    const std::string folder = std::filesystem::path(table).parent_path().string();
    for (const std::string& file : {table, folder}) {
        if (::access(file.c_str(), W_OK) == 0) continue;
        if (errno == EROFS || errno == EACCES || errno == EPERM) return true;
    }
    return false;
}

const std::vector<FieldSpec>& movementFields() {
    static const std::vector<FieldSpec> fields = {
        {"DATA", 'D', 8, 0},     {"IMPORTO", 'N', 10, 2}, {"VALUTA", 'D', 8, 0},
        {"CAUSALE", 'C', 25, 0}, {"ASSEGNO", 'C', 12, 0}, {"NOTE", 'C', 40, 0},
    };
    return fields;
}

support::WorkArea* createAccountFiles(std::string_view basePath) {
    // Named once: a replaced account keeps the names its files have, whatever their case.
    const std::string tableName = tableFile(basePath), settingsName = settingsFile(basePath);
    support::WorkArea* table = nullptr;
    // A replaced account leaves nothing of its own behind (cheque books, password...); its
    // table is emptied where it is.
    eraseFiles({indexFile(basePath), settingsName});
    const bool created = support::guarded([&] {
        support::DBGEN(tableName, movementFields());
        table = &support::DBOPEN(true, tableName, support::GETNEWALIAS(), false, false);
        buildDateIndex(*table, basePath, false);
        const int error = SAVEINI("CFG_*", settingsName, initialSettings());
        if (error != 0) throw support::osError(error, settingsName, "write", support::kGenWrite);
    });
    if (created) return table;
    if (table) support::DBCLOSE(*table);
    eraseFiles({tableName, indexFile(basePath), settingsName});
    return nullptr;
}

support::WorkArea* openAccountTable(std::string_view basePath, bool listed) {
    const std::string alias = support::GETNEWALIAS();
    const bool readOnly = onReadOnlyMedia(basePath);
    support::WorkArea* table = nullptr;
    const bool opened = support::guarded([&] {
        table = &support::DBOPEN(true, tableFile(basePath), alias, readOnly, readOnly);
        if (readOnly)
            openForReading(*table, basePath, listed);
        else
            openForWriting(*table, basePath, listed);
        table->goBottom();
    });
    if (!opened) {
        support::DBCLOSE(alias);
        return nullptr;
    }
    if (readOnly) support::POPMSG(kReadOnlyMessage, support::MessageKind::Info);
    return table;
}

void closeAccountTable(std::string_view alias, std::string_view basePath) {
    support::DBCLOSE(alias);
    std::error_code ignored;
    std::filesystem::remove(indexFile(basePath), ignored);
}

bool hasProgramSignature(std::string_view basePath) {
    return AccountValues(RESTOREINI(settingsFile(basePath))).signature() == support::PRG_ID;
}

}  // namespace zup::accounts
