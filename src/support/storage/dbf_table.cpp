#include "support/storage/dbf_table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <source_location>

#include "support/clock.h"
#include "support/storage/errors.h"
#include "support/storage/record_check.h"
#include "support/storage/table_check.h"
#include "support/text.h"

namespace zup::support::storage {

namespace {

constexpr std::size_t kReadAheadBytes = 256 * 1024;
// Rounds of open, lock and check before an open that keeps finding a replaced file gives way.
constexpr int kOpenAttempts = 3;

std::string folderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// The packed copy lives beside the table under a temporary name, so the rename stays in one
// file system and the start-up clean-up removes a copy left by a crash.
std::string packCopyPath(const std::string& path) {
    const std::filesystem::path p(path);
    return (p.parent_path() / ('\x7f' + p.filename().string())).string();
}

DbError readOnlyError(const std::string& path,
                      std::source_location where = std::source_location::current()) {
    ErrorInfo info;
    info.genCode = kGenWrite;
    info.osCode = kOsAccessDenied;
    info.subsystem = "DBF";
    info.description = "table opened read-only";
    info.fileName = path;
    return DbError(std::move(info), where);
}

DbError sharingError(const std::string& path,
                     std::source_location where = std::source_location::current()) {
    ErrorInfo info;
    info.genCode = kGenOpen;
    info.osCode = kOsSharingViolation;
    info.subsystem = "DBF";
    info.description = "Open error";
    info.fileName = path;
    info.canDefault = true;
    return DbError(std::move(info), where);
}

DbError appendLockError(const std::string& path,
                        std::source_location where = std::source_location::current()) {
    ErrorInfo info;
    info.genCode = kGenAppendLock;
    info.subCode = 1024;
    info.subsystem = "DBF";
    info.description = "Append lock failed";
    info.fileName = path;
    info.canDefault = true;
    return DbError(std::move(info), where);
}

// The file is still the one at `path`: a pack elsewhere may have renamed its copy over the name
// between our open and our lock, and then we hold the discarded table.
bool stillAtPath(FileHandle& file, const std::string& path) {
    const FileIdentity held = file.identity();
    const std::optional<FileIdentity> there = fileLayer().identityAt(path, FollowLinks::Yes);
    return held.links > 0 && there && there->sameFile(held);
}

// Opens `path` and takes the sharing lock of `kind`. Throws the sharing error when another
// handle's lock refuses ours, or when the name keeps changing hands (the caller waits and tries
// again, as for any open another process prevents).
std::unique_ptr<FileHandle> openLocked(const std::string& path, OpenMode mode, LockKind kind) {
    for (int attempt = 1;; ++attempt) {
        auto file = fileLayer().open(path, mode);
        if (!file->tryLock(kSharingByte, 1, kind)) throw sharingError(path);
        if (stillAtPath(*file, path)) return file;
        if (attempt == kOpenAttempts) throw sharingError(path);
    }
}

}  // namespace

void Table::create(const std::string& path, const std::vector<FieldSpec>& requested) {
    const std::vector<Field> fields = layoutFields(requested);
    std::string bytes = buildHeader(fields, 0);
    bytes += static_cast<char>(kEndOfFile);
    auto file = fileLayer().open(path, OpenMode::Create);
    file->writeAt(0, bytes.data(), bytes.size());
    file->sync();
}

std::unique_ptr<Table> Table::open(const std::string& path, TableOpenOptions options) {
    std::unique_ptr<Table> t(new Table());
    t->path_ = path;
    t->shared_ = options.shared;
    t->readOnly_ = options.readOnly;
    // An exclusive open takes the write lock on the sharing byte, which needs a writable handle.
    t->writable_ = !options.readOnly || !options.shared;
    t->file_ = openLocked(path, t->writable_ ? OpenMode::ReadWrite : OpenMode::ReadOnly,
                          options.shared ? LockKind::Read : LockKind::Write);
    std::string first(12, '\0');
    first.resize(t->file_->readAt(0, first.data(), first.size()));
    const std::size_t headerLength = first.size() == 12 ? statedHeaderLength(first) : first.size();
    t->headerBytes_.resize(std::max<std::size_t>(headerLength, 12));
    t->headerBytes_.resize(t->file_->readAt(0, t->headerBytes_.data(), t->headerBytes_.size()));
    // The size is read after the header: another copy appending meanwhile writes its record
    // before the count that shows it, so the file is never shorter than the count says.
    const std::uint64_t size = t->file_->size();
    t->header_ = parseHeader(t->headerBytes_, size, path);
    if (!options.shared) {
        while ((std::size_t{2} << t->blockShift_) * t->header_.recordLength <= kReadAheadBytes)
            ++t->blockShift_;
        t->mapRecords(size);
    }
    // Another process may be appending to a shared table right now: only an exclusive open can
    // tell what lies past the count.
    if (!options.shared) checkTail(t->header_, size, path);
    return t;
}

int Table::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < header_.fields.size(); ++i)
        if (sameTextIgnoringCase(header_.fields[i].name, name)) return static_cast<int>(i);
    return -1;
}

void Table::readHeaderCount() {
    char bytes[4];
    if (file_->readAt(kRecordCountOffset, bytes, 4) != 4)
        throw corruptionError(path_, "short header");
    const std::uint32_t count =
        static_cast<std::uint8_t>(bytes[0]) |
        static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[1])) << 8 |
        static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[2])) << 16 |
        static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[3])) << 24;
    if (count != header_.recordCount) {
        if (recordOffset(count + 1) > file_->size())
            throw corruptionError(path_, "record count beyond the file");
        header_.recordCount = count;
        blocks_.clear();
    }
}

void Table::loadBlock(std::uint32_t recno) {
    const std::size_t block = std::size_t{recno - 1} >> blockShift_;
    const std::uint32_t perBlock = std::uint32_t{1} << blockShift_;
    const auto first = static_cast<std::uint32_t>(block << blockShift_) + 1;
    const std::uint32_t count = std::min(perBlock, writtenCount() - first + 1);
    if (blocks_.size() <= block) blocks_.resize(block + 1);
    Block& b = blocks_[block];
    if (!b.bytes)
        b.bytes.reset(new char[std::size_t{perBlock} * header_.recordLength]);  // read into at once
    const std::size_t bytes = std::size_t{count} * header_.recordLength;
    if (file_->readAt(recordOffset(first), b.bytes.get(), bytes) != bytes) {
        b.count = 0;
        throw corruptionError(path_, "record count beyond the file");
    }
    b.count = count;
}

void Table::mapRecords(std::uint64_t fileSize) {
    const std::uint64_t length =
        std::min<std::uint64_t>(fileSize, recordOffset(header_.recordCount + 1));
    mapped_ = file_->mapForReading(length);
    mappedRecords_ = mapped_ ? header_.recordCount : 0;
}

// Keeps the read-ahead in step with a record just written; a record written right after the
// last one a block holds extends that block.
void Table::cacheWritten(std::uint32_t recno, std::string_view bytes) {
    const std::size_t block = std::size_t{recno - 1} >> blockShift_;
    if (block >= blocks_.size() || !blocks_[block].bytes) return;
    const std::uint32_t slot = recno - 1 - static_cast<std::uint32_t>(block << blockShift_);
    Block& b = blocks_[block];
    if (slot > b.count) return;
    std::copy(bytes.begin(), bytes.end(), b.bytes.get() + std::size_t{slot} * header_.recordLength);
    if (slot == b.count) ++b.count;
}

std::string_view Table::recordFromFile(std::uint32_t recno) {
    if (recno < 1 || recno > writtenCount()) throw corruptionError(path_, "record out of range");
    loadBlock(recno);
    return record(recno);
}

void Table::requireWritable() const {
    if (readOnly_) throw readOnlyError(path_);
}

// Makes `recno` the record changed in memory, writing the one that was before.
void Table::stage(std::uint32_t recno) {
    if (recno == pendingRecno_) return;
    flush();
    pending_.assign(record(recno));  // checks the number
    pending_ += static_cast<char>(kEndOfFile);
    pendingRecno_ = recno;
}

void Table::writeField(std::uint32_t recno, int field, std::string_view bytes) {
    requireWritable();
    const Field& f = header_.fields.at(static_cast<std::size_t>(field));
    const std::string value = encodeText(bytes, f);
    stage(recno);
    std::copy(value.begin(), value.end(), pending_.begin() + f.offset);
    dirty_ = true;
    ++changes_;
}

void Table::setDeleted(std::uint32_t recno, bool deleted) {
    requireWritable();
    stage(recno);
    pending_[0] = deleted ? '*' : ' ';
    dirty_ = true;
    ++changes_;
}

std::uint32_t Table::append() {
    requireWritable();
    flush();
    if (!appendLocked_) {
        if (!file_->tryLock(kLockBase, 1, writable_ ? LockKind::Write : LockKind::Read))
            throw appendLockError(path_);
        appendLocked_ = true;
        try {
            readHeaderCount();
        } catch (...) {
            releaseAppendLock();
            throw;
        }
    }
    if (uncounted_ == 1) markAppendUnderway();
    pending_.assign(header_.recordLength, ' ');
    pending_ += static_cast<char>(kEndOfFile);
    pendingRecno_ = header_.recordCount + uncounted_ + 1;
    pendingAppend_ = true;
    ++uncounted_;
    dirty_ = true;
    ++changes_;
    return pendingRecno_;
}

void Table::writePending() {
    // A new record brings the end mark that its first byte overwrites.
    const std::size_t length = header_.recordLength + (pendingAppend_ ? 1 : 0);
    file_->writeAt(recordOffset(pendingRecno_), pending_.data(), length);
    cacheWritten(pendingRecno_, std::string_view(pending_.data(), header_.recordLength));
    pendingRecno_ = kNothingPending;
    pendingAppend_ = false;
    unsynced_ = true;
}

// A second record is about to go past the count: the open must know that more than one append
// may have been cut short there. The mark is on the disk before that record is.
void Table::markAppendUnderway() {
    const char on = 1;
    file_->writeAt(kAppendUnderwayOffset, &on, 1);
    file_->sync();
}

// The appended records reach the disk before the count that makes them part of the table: a
// crash in between leaves the old count, which does not reach them. Date, count and the clearing
// of the underway mark are one write.
void Table::countAppended() {
    static_assert(kRecordCountOffset == kUpdateDateOffset + 3);
    const std::uint32_t count = header_.recordCount + uncounted_;
    // Appends cut short may have left more than ours wrote over; without the mark, the open
    // would take what is left past the end mark for damage.
    const std::uint64_t end = recordOffset(count + 1) + 1;
    if (file_->size() > end) file_->truncate(end);
    file_->sync();
    headerBytes_.replace(kUpdateDateOffset, 3, headerDate(today()));
    putU32(&headerBytes_[kRecordCountOffset], count);
    headerBytes_[kAppendUnderwayOffset] = 0;
    file_->writeAt(kUpdateDateOffset, &headerBytes_[kUpdateDateOffset],
                   kAppendUnderwayOffset + 1 - kUpdateDateOffset);
    unsynced_ = true;
    header_.recordCount = count;
    uncounted_ = 0;
    dirty_ = false;
    releaseAppendLock();
}

void Table::releaseAppendLock() {
    if (!appendLocked_) return;
    file_->unlock(kLockBase, 1);
    appendLocked_ = false;
}

void Table::commit() {
    if (readOnly_) return;
    flush();
    if (uncounted_ > 0) {
        countAppended();
    } else if (dirty_) {
        const std::string date = headerDate(today());
        file_->writeAt(kUpdateDateOffset, date.data(), date.size());
        dirty_ = false;
        unsynced_ = true;
    }
    if (unsynced_) file_->sync();
    unsynced_ = false;
}

void Table::dropAppended() {
    if (uncounted_ == 0) return;
    if (pendingAppend_) {
        pendingRecno_ = kNothingPending;
        pendingAppend_ = false;
    }
    uncounted_ = 0;
    // The blocks may hold the dropped records: read again what is asked for.
    blocks_.clear();
    ++changes_;
    const std::uint64_t end = recordOffset(header_.recordCount + 1);
    const char mark = static_cast<char>(kEndOfFile);
    file_->truncate(end);
    file_->writeAt(end, &mark, 1);
    file_->sync();
    // Cleared only once the file ends where the count says.
    headerBytes_[kAppendUnderwayOffset] = 0;
    file_->writeAt(kAppendUnderwayOffset, &headerBytes_[kAppendUnderwayOffset], 1);
    file_->sync();
    releaseAppendLock();
}

void Table::writePacked(FileHandle& out, std::uint32_t liveCount) {
    std::string head = headerBytes_.substr(0, header_.headerLength);
    putU32(&head[kRecordCountOffset], liveCount);
    head.replace(kUpdateDateOffset, 3, headerDate(today()));
    head[kAppendUnderwayOffset] = 0;
    out.writeAt(0, head.data(), head.size());
    std::uint64_t at = head.size();
    std::string chunk;
    for (std::uint32_t r = 1; r <= header_.recordCount; ++r) {
        const std::string_view rec = record(r);
        if (rec[0] == '*') continue;
        chunk.append(rec);
        if (chunk.size() >= kReadAheadBytes) {
            out.writeAt(at, chunk.data(), chunk.size());
            at += chunk.size();
            chunk.clear();
        }
    }
    chunk += static_cast<char>(kEndOfFile);
    out.writeAt(at, chunk.data(), chunk.size());
    out.sync();
}

// Renames the packed copy over the table, but only over the very file this handle opened and
// locked: anything put at the name since (a link, someone else's file) is left alone.
void Table::replaceTableWith(const std::string& copyPath) {
    const std::optional<FileIdentity> there = fileLayer().identityAt(path_, FollowLinks::No);
    if (!there || !there->regular || !there->sameFile(file_->identity()))
        throw refusedFileError(path_, "table replaced since it was opened", kGenWrite);
    fileLayer().rename(copyPath, path_);
}

bool Table::pack() {
    requireWritable();
    if (shared_) throw readOnlyError(path_);
    commit();
    // The pass that counts the live records checks each one: a damaged table is refused before
    // it is rewritten, and the account open reads its records once.
    const RecordCheck check(header_.fields, path_);
    std::uint32_t live = 0;
    if (mapped_ && mappedRecords_ == header_.recordCount && pendingRecno_ == kNothingPending) {
        live = check.countLive({mapped_ + header_.headerLength,
                                std::size_t{header_.recordCount} * header_.recordLength});
    } else {
        for (std::uint32_t r = 1; r <= header_.recordCount; ++r)
            live += check.checkLive(record(r), r);
    }
    if (live == header_.recordCount) return false;
    const std::string copyPath = packCopyPath(path_);
    auto copy = fileLayer().open(copyPath, OpenMode::CreateNew);
    try {
        if (!copy->tryLock(kSharingByte, 1, LockKind::Write)) throw sharingError(copyPath);
        // Before a byte of the table is in it: a private account's copy is never readable.
        copy->adopt(file_->identity());
        writePacked(*copy, live);
        replaceTableWith(copyPath);
    } catch (...) {
        copy.reset();
        fileLayer().remove(copyPath);
        throw;
    }
    fileLayer().syncFolder(folderOf(path_));
    mapped_ = nullptr;
    mappedRecords_ = 0;
    file_ = std::move(copy);
    header_.recordCount = live;
    putU32(&headerBytes_[kRecordCountOffset], live);
    blocks_.clear();
    mapRecords(file_->size());
    fileLocked_ = false;
    lockedRecords_.clear();
    blocks_.clear();
    dirty_ = false;
    ++changes_;
    return true;
}

// The new byte is taken before the others go (under the file lock it is held already): between
// an append and its commit there is no moment without a lock, in which another process could take
// the file lock and then wait for our append lock while we wait for its file lock.
bool Table::tryLockRecord(std::uint32_t recno) {
    if (!recordLocked(recno) &&
        !file_->tryLock(kLockBase + recno, 1, writable_ ? LockKind::Write : LockKind::Read)) {
        releaseLocks(0);
        return false;
    }
    releaseLocks(recno);
    lockedRecords_.push_back(recno);
    if (shared_) blocks_.clear();
    return true;
}

bool Table::tryLockFile() {
    if (fileLocked_) return true;
    if (!file_->tryLock(kLockBase + 1, kFileLockLength,
                        writable_ ? LockKind::Write : LockKind::Read))
        return false;
    fileLocked_ = true;
    if (shared_) blocks_.clear();
    return true;
}

void Table::unlockAll() {
    // Another process may append as soon as our locks go, and then waits for the append lock
    // holding the file lock we may want next: the append lock goes with the others.
    if (shared_ && uncounted_ > 0) commit();
    releaseLocks(0);
}

// Same-handle locks merge: a byte is released by unlocking the ranges around it, never by
// unlocking a range with it and locking it again.
void Table::releaseLocks(std::uint32_t keep) {
    // Whoever locks the record next reads it from the file; records not counted yet are ours.
    if (pendingRecno_ <= header_.recordCount) flush();
    if (!fileLocked_ && lockedRecords_.empty()) return;
    if (keep == 0) {
        file_->unlock(kLockBase + 1, kFileLockLength);
    } else {
        if (keep > 1) file_->unlock(kLockBase + 1, keep - 1);
        if (keep < kFileLockLength) file_->unlock(kLockBase + keep + 1, kFileLockLength - keep);
    }
    fileLocked_ = false;
    lockedRecords_.clear();
}

bool Table::recordLocked(std::uint32_t recno) const {
    return fileLocked_ ||
           std::find(lockedRecords_.begin(), lockedRecords_.end(), recno) != lockedRecords_.end();
}

}  // namespace zup::support::storage
