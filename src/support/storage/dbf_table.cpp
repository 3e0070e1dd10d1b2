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
constexpr std::uint64_t kWholeLockRange = kFileLockLength + 1;

std::string folderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// The packed copy lives beside the table under a temporary name, so the rename stays in one
// file system and the start-up clean-up removes a copy left by a crash.
std::string packCopyPath(const std::string& path) {
    const std::filesystem::path p(path);
    return (p.parent_path() / ("\x7f" + p.filename().string())).string();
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

}  // namespace

void Table::create(const std::string& path, const std::vector<FieldSpec>& specs) {
    const std::vector<Field> fields = layoutFields(specs);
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
    t->file_ = fileLayer().open(path, t->writable_ ? OpenMode::ReadWrite : OpenMode::ReadOnly);
    if (!t->file_->tryLock(kSharingByte, 1, options.shared ? LockKind::Read : LockKind::Write))
        throw sharingError(path);
    const std::uint64_t size = t->file_->size();
    std::string first(12, '\0');
    first.resize(t->file_->readAt(0, first.data(), first.size()));
    const std::size_t headerLength = first.size() == 12 ? statedHeaderLength(first) : first.size();
    t->headerBytes_.resize(std::max<std::size_t>(headerLength, 12));
    t->headerBytes_.resize(t->file_->readAt(0, t->headerBytes_.data(), t->headerBytes_.size()));
    t->header_ = parseHeader(t->headerBytes_, size, path);
    if (!options.shared) {
        while ((std::size_t{2} << t->blockShift_) * t->header_.recordLength <= kReadAheadBytes)
            ++t->blockShift_;
        t->mapRecords(size);
    }
    // Another process may be appending to a shared table right now: only an exclusive open can
    // tell what lies past the count.
    if (!options.shared) checkTail(*t->file_, t->header_, size);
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
    const std::uint32_t count = std::min(perBlock, header_.recordCount - first + 1);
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

void Table::patchCache(std::uint32_t recno, std::size_t offset, std::string_view bytes) {
    const std::size_t block = std::size_t{recno - 1} >> blockShift_;
    if (block >= blocks_.size()) return;
    const std::uint32_t slot = recno - 1 - static_cast<std::uint32_t>(block << blockShift_);
    Block& b = blocks_[block];
    if (slot < b.count)
        std::copy(bytes.begin(), bytes.end(),
                  b.bytes.get() + std::size_t{slot} * header_.recordLength + offset);
}

std::string_view Table::recordFromFile(std::uint32_t recno) {
    if (recno < 1 || recno > header_.recordCount)
        throw corruptionError(path_, "record out of range");
    loadBlock(recno);
    return record(recno);
}

void Table::requireWritable() const {
    if (readOnly_) throw readOnlyError(path_);
}

void Table::writeField(std::uint32_t recno, int field, std::string_view bytes) {
    requireWritable();
    const Field& f = header_.fields.at(static_cast<std::size_t>(field));
    const std::string value = encodeText(bytes, f);
    record(recno);  // checks the number
    file_->writeAt(recordOffset(recno) + static_cast<std::uint64_t>(f.offset), value.data(),
                   value.size());
    patchCache(recno, static_cast<std::size_t>(f.offset), value);
    dirty_ = unsynced_ = true;
    ++changes_;
}

void Table::setDeleted(std::uint32_t recno, bool deleted) {
    requireWritable();
    record(recno);
    const char flag = deleted ? '*' : ' ';
    file_->writeAt(recordOffset(recno), &flag, 1);
    patchCache(recno, 0, std::string_view(&flag, 1));
    dirty_ = unsynced_ = true;
    ++changes_;
}

std::uint32_t Table::append() {
    requireWritable();
    if (!file_->tryLock(kLockBase, 1, writable_ ? LockKind::Write : LockKind::Read))
        throw appendLockError(path_);
    try {
        readHeaderCount();
        const std::uint32_t recno = header_.recordCount + 1;
        std::string blank(header_.recordLength, ' ');
        blank += static_cast<char>(kEndOfFile);
        // The record first, the count after it: a crash in between leaves the old, valid table.
        file_->writeAt(recordOffset(recno), blank.data(), blank.size());
        char count[4];
        putU32(count, recno);
        file_->writeAt(kRecordCountOffset, count, 4);
        header_.recordCount = recno;
        const std::size_t block = std::size_t{recno - 1} >> blockShift_;
        const std::uint32_t slot = recno - 1 - static_cast<std::uint32_t>(block << blockShift_);
        if (block < blocks_.size() && blocks_[block].bytes && blocks_[block].count == slot) {
            std::copy_n(blank.data(), header_.recordLength,
                        blocks_[block].bytes.get() + std::size_t{slot} * header_.recordLength);
            ++blocks_[block].count;
        }
    } catch (...) {
        file_->unlock(kLockBase, 1);
        throw;
    }
    file_->unlock(kLockBase, 1);
    dirty_ = unsynced_ = true;
    ++changes_;
    return header_.recordCount;
}

void Table::commit() {
    if (readOnly_) return;
    if (dirty_) {
        const std::string date = headerDate(today());
        file_->writeAt(kUpdateDateOffset, date.data(), date.size());
        dirty_ = false;
    }
    if (unsynced_) file_->sync();
    unsynced_ = false;
}

void Table::writePacked(FileHandle& out, std::uint32_t liveCount) {
    std::string head = headerBytes_.substr(0, header_.headerLength);
    putU32(&head[kRecordCountOffset], liveCount);
    head.replace(kUpdateDateOffset, 3, headerDate(today()));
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

bool Table::pack() {
    requireWritable();
    if (shared_) throw readOnlyError(path_);
    // The pass that counts the live records checks each one: a damaged table is refused before
    // it is rewritten, and the account open reads its records once.
    const RecordCheck check(header_.fields, path_);
    std::uint32_t live = 0;
    for (std::uint32_t r = 1; r <= header_.recordCount; ++r)
        live += check.checkLive(record(r), r);
    if (live == header_.recordCount) return false;
    const std::string copyPath = packCopyPath(path_);
    auto copy = fileLayer().open(copyPath, OpenMode::Create);
    try {
        if (!copy->tryLock(kSharingByte, 1, LockKind::Write)) throw sharingError(copyPath);
        writePacked(*copy, live);
        fileLayer().rename(copyPath, path_);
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

bool Table::tryLockRecord(std::uint32_t recno) {
    // Same-handle locks merge, so the old ones must go before the new byte is taken.
    unlockAll();
    if (!file_->tryLock(kLockBase + recno, 1, writable_ ? LockKind::Write : LockKind::Read))
        return false;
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
    if (!fileLocked_ && lockedRecords_.empty()) return;
    file_->unlock(kLockBase, kWholeLockRange);
    fileLocked_ = false;
    lockedRecords_.clear();
}

bool Table::recordLocked(std::uint32_t recno) const {
    return fileLocked_ ||
           std::find(lockedRecords_.begin(), lockedRecords_.end(), recno) != lockedRecords_.end();
}

}  // namespace zup::support::storage
