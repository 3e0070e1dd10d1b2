#include "accounts/account_repair.h"

#include <filesystem>

#include "accounts/account_files.h"
#include "accounts/base_path.h"
#include "accounts/rejects_table.h"
#include "accounts/table_salvage.h"
#include "support/clock.h"
#include "support/message_service.h"
#include "support/storage/dbf_table.h"
#include "support/storage/errors.h"
#include "support/storage/file_layer.h"

namespace zup::accounts {

namespace {

namespace fs = std::filesystem;
using support::storage::FileHandle;
using support::storage::fileLayer;
using support::storage::OpenMode;

constexpr const char* kInUse = "Il file specificato è;attualmente utilizzato;da un altro utente.";

bool refuse(const std::string& message) {
    support::POPMSG(message, support::MessageKind::Info);
    return false;
}

std::string readWhole(FileHandle& file) {
    std::string bytes(file.size(), '\0');
    bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
    return bytes;
}

std::string readFile(const std::string& path) {
    return readWhole(*fileLayer().open(path, OpenMode::ReadOnly));
}

bool exists(const std::string& path) {
    return fileLayer().identityAt(path, support::storage::FollowLinks::No).has_value();
}

// Tidying after a failure, which is the error told.
void removeQuietly(const std::string& path) {
    try {
        fileLayer().remove(path);
    } catch (const support::DbError&) {
        // A temporary is a leftover the next run replaces; a copy is only a spare one.
    }
}

// A name of the program's own beside `path`, which the start-up clean-up knows as a leftover.
std::string temporaryOf(const std::string& path) {
    const fs::path p(path);
    return (p.parent_path() / ('\x7f' + p.filename().string())).string();
}

// The first base_COPIA, base_COPIA2... of which neither file is there.
std::string freeCopyBase(const std::string& basePath) {
    for (int n = 1;; ++n) {
        const std::string base = basePath + "_COPIA" + (n > 1 ? std::to_string(n) : "");
        if (!exists(tableFile(base)) && !exists(settingsFile(base))) return base;
    }
}

// Files written beside their names and renamed over them; what is still a temporary when the
// repair stops short goes.
class Rewrite {
  public:
    ~Rewrite() {
        for (const std::string& path : temporaries_)
            removeQuietly(path);
    }
    // Writes `bytes` under the temporary of `path`, with the mode, group and owner of `like`,
    // and makes them durable.
    void write(const std::string& path, std::string_view bytes, FileHandle& like) {
        const std::string temporary = temporaryOf(path);
        auto file = fileLayer().open(temporary, OpenMode::CreateNew);
        temporaries_.push_back(temporary);
        // Before a byte is in it: a private account's copy is never readable.
        file->adopt(like.identity());
        file->writeAt(0, bytes.data(), bytes.size());
        file->sync();
    }
    void rename(const std::string& path) {
        fileLayer().rename(temporaryOf(path), path);
        std::erase(temporaries_, temporaryOf(path));
    }

  private:
    std::vector<std::string> temporaries_;
};

// The copy aside, durable before anything of the account changes; on a failure nothing of it
// is left.
void copyAside(const std::string& basePath, const std::string& tableBytes, FileHandle& table,
               RepairReport& report) {
    auto settings = fileLayer().open(settingsFile(basePath), OpenMode::ReadOnly);
    const std::string settingsBytes = readWhole(*settings);
    const std::string base = freeCopyBase(basePath);
    report.copyTable = tableFile(base);
    report.copySettings = settingsFile(base);
    Rewrite copy;
    try {
        copy.write(report.copyTable, tableBytes, table);
        copy.write(report.copySettings, settingsBytes, *settings);
        copy.rename(report.copyTable);
        copy.rename(report.copySettings);
        fileLayer().syncFolder(fs::path(table.path()).parent_path().string());
    } catch (...) {
        removeQuietly(report.copyTable);
        removeQuietly(report.copySettings);
        throw;
    }
}

std::string repairedTable(const SalvagedTable& salvaged) {
    std::string bytes = salvaged.header;
    support::storage::putU32(&bytes[support::storage::kRecordCountOffset], salvaged.keptCount);
    bytes.replace(support::storage::kUpdateDateOffset, 3,
                  support::storage::headerDate(support::today()));
    bytes[support::storage::kAppendUnderwayOffset] = '\0';
    bytes += salvaged.kept;
    bytes += static_cast<char>(support::storage::kEndOfFile);
    return bytes;
}

// The side table and then the table, each renamed into place once both are durable; the table
// only over the very file that was read.
void writeRepaired(const SalvagedTable& salvaged, const std::optional<std::string>& rejects,
                   FileHandle& table, const std::string& rejectsPath) {
    Rewrite rewrite;
    if (rejects) rewrite.write(rejectsPath, *rejects, table);
    rewrite.write(table.path(), repairedTable(salvaged), table);
    if (rejects) rewrite.rename(rejectsPath);
    const auto there = fileLayer().identityAt(table.path(), support::storage::FollowLinks::No);
    if (!there || !there->regular || !there->sameFile(table.identity()))
        throw support::storage::refusedFileError(table.path(), "table replaced since it was read",
                                                 support::kGenWrite);
    rewrite.rename(table.path());
    fileLayer().syncFolder(fs::path(table.path()).parent_path().string());
}

// The damaged table's records sorted out, or nothing when it cannot be repaired (told).
std::optional<SalvagedTable> salvage(const std::string& bytes, const std::string& path) {
    SalvagedTable salvaged;
    try {
        salvaged = salvageTable(bytes, path);
    } catch (const support::DbError&) {
        refuse("Impossibile riparare il file " + path + ":;la sua intestazione è danneggiata.");
        return std::nullopt;
    }
    if (!holdsMovements(salvaged.fields)) {
        refuse("Impossibile riparare il file " + path +
               ":;i suoi campi non sono quelli di un conto.");
        return std::nullopt;
    }
    return salvaged;
}

// Writes the repair; false when it is refused.
bool repair(const std::string& basePath, RepairReport& report) {
    auto table = fileLayer().open(tableFile(basePath), OpenMode::ReadWrite);
    // Held to the end, as by an exclusive open: nobody opens the account meanwhile.
    if (!table->tryLock(support::storage::kSharingByte, 1, support::storage::LockKind::Write))
        return refuse(kInUse);
    const std::string bytes = readWhole(*table);
    const std::optional<SalvagedTable> salvaged = salvage(bytes, table->path());
    if (!salvaged) return false;
    report.kept = salvaged->keptCount;
    for (const RejectedRecord& r : salvaged->rejected)
        report.moved.push_back(r.recno);
    if (!salvaged->damaged) return true;
    std::optional<std::string> rejects;
    if (!salvaged->rejected.empty()) {
        report.rejectsTable = tableFile(basePath + std::string(kRejectsSuffix));
        const bool earlier = exists(report.rejectsTable);
        rejects = rejectsTableBytes(*salvaged, earlier ? readFile(report.rejectsTable) : "",
                                    report.rejectsTable);
        if (!rejects)
            return refuse("Il file " + report.rejectsTable +
                          " esiste già con campi diversi.;Spostarlo o rinominarlo prima di "
                          "riparare il conto.");
    }
    copyAside(basePath, bytes, *table, report);
    writeRepaired(*salvaged, rejects, *table, report.rejectsTable);
    report.repaired = true;
    return true;
}

}  // namespace

std::optional<RepairReport> repairAccount(const std::string& basePath) {
    RepairReport report;
    if (!repair(basePath, report)) return std::nullopt;
    if (!report.repaired) return report;
    support::WorkArea* opened = openAccountTable(basePath);
    if (!opened) return std::nullopt;
    closeAccountTable(opened->alias(), basePath);
    return report;
}

}  // namespace zup::accounts
