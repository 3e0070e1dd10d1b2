#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/storage/dbf_layout.h"
#include "support/storage/file_layer.h"

namespace zup::support::storage {

// Byte-range locks on a table file, placed beyond any real data:
//
//   OFFSET                     SIZE           DESCRIPTION
//   4,000,000,000              1              append lock
//   4,000,000,000 + n          1              lock of record n
//   4,000,000,001              294,967,295    file lock (overlaps every record lock)
//   5,000,000,000              1              sharing byte: read lock = shared open,
//                                             write lock = exclusive open
constexpr std::uint64_t kLockBase = 4'000'000'000ULL;
constexpr std::uint64_t kFileLockLength = 294'967'295ULL;
constexpr std::uint64_t kSharingByte = 5'000'000'000ULL;

struct TableOpenOptions {
    bool shared = false;
    bool readOnly = false;
};

// One open dBASE table: header, records, deletion flags and locks. Records are numbered from 1.
// The changes to a record stay in memory until it is left (another record changed or appended,
// the locks released) or committed, and then go to the file whole, in one write. An appended
// record is counted only at commit, after its bytes are on the disk: a crash at any moment leaves
// the table of the last commit, or that of the commit under way, never a half-written record.
class Table {
  public:
    // Writes an empty table (header and end mark) at `path`, replacing any file there. Throws
    // DbError for a bad field list or a file error.
    static void create(const std::string& path, const std::vector<FieldSpec>& fields);
    // Opens and checks the table. Throws DbError: open error with the sharing-violation code and
    // the default action allowed when another handle's sharing lock refuses ours; the corruption
    // error when the header cannot be trusted; file errors otherwise.
    static std::unique_ptr<Table> open(const std::string& path, TableOpenOptions options);

    const std::string& path() const { return path_; }
    const std::vector<Field>& fields() const { return header_.fields; }
    int fieldIndex(std::string_view name) const;  // -1 when there is none (case-insensitive)
    bool shared() const { return shared_; }
    bool readOnly() const { return readOnly_; }

    // Number of records, this handle's appends included; a shared table re-reads it from the
    // header (another process may append) unless this handle is appending itself.
    std::uint32_t recordCount() {
        if (shared_ && uncounted_ == 0) readHeaderCount();
        return header_.recordCount + uncounted_;
    }
    // The bytes of record `recno` (flag byte first), changes not yet written included; valid
    // until the next call on the table. Throws the corruption error when the file no longer holds
    // the record.
    std::string_view record(std::uint32_t recno) {
        if (recno == pendingRecno_) return {pending_.data(), header_.recordLength};
        const std::uint32_t index = recno - 1;
        if (index < mappedRecords_)
            return {mapped_ + header_.headerLength + std::size_t{index} * header_.recordLength,
                    header_.recordLength};
        const std::size_t block = index >> blockShift_;
        if (block < blocks_.size()) {
            const std::uint32_t slot = index - static_cast<std::uint32_t>(block << blockShift_);
            if (slot < blocks_[block].count)
                return {blocks_[block].bytes.get() + std::size_t{slot} * header_.recordLength,
                        header_.recordLength};
        }
        return recordFromFile(recno);
    }
    // Records 1 to this many are read straight from the mapping, which threads may share; a
    // later record goes through the read-ahead, which is this thread's alone.
    std::uint32_t mappedRecordCount() const { return mappedRecords_; }
    // Starts bringing a mapped record into the cache; nothing for any other.
    void prefetch(std::uint32_t recno) const {
        const std::uint32_t index = recno - 1;
        if (index >= mappedRecords_) return;
        const char* bytes =
            mapped_ + header_.headerLength + std::size_t{index} * header_.recordLength;
        for (std::size_t at = 0; at < header_.recordLength; at += 64)
            __builtin_prefetch(bytes + at);
        __builtin_prefetch(bytes + header_.recordLength - 1);
    }
    // Drops what was read, so that other processes' writes are seen.
    void forgetReadAhead() { blocks_.clear(); }

    // Changes record `recno` in memory; the record goes to the file when it is left or committed.
    void writeField(std::uint32_t recno, int field, std::string_view bytes);
    void setDeleted(std::uint32_t recno, bool deleted);
    // Appends a blank record, in memory, and returns its number. The append lock is held from
    // here to the commit that counts the record, so no other handle appends in its place. Throws
    // the append-lock error (default action allowed) when another handle holds the append lock.
    std::uint32_t append();
    // Writes the record changed in memory, whole (a new one with the end mark after it).
    void flush() {
        if (pendingRecno_ != kNothingPending) writePending();
    }
    // Writes what is still in memory, makes the appended records durable and only then counts
    // them in the header, stamps the update date, makes every change durable and releases the
    // append lock. A failure leaves the uncounted records to the next commit.
    void commit();
    // Forgets the records appended since the last commit, as if they had never been: the count
    // stays, the end mark goes back after the last counted record, the underway mark is cleared
    // and the append lock released. For a list of appends that failed half way, which the next
    // commit would otherwise count. The table in memory is right even when tidying the file
    // fails (the error is thrown); what is left past the count is then what an append cut short
    // leaves, which the next open cuts back.
    void dropAppended();
    // Commits, then removes the deleted records by writing a packed copy with the table's mode,
    // group and owner and renaming it over the table, so a crash leaves either the old table or
    // the new one. Exclusive opens only. False when there was nothing to remove. Checks every
    // record first (RecordCheck): a damaged one throws the corruption error before anything is
    // written. Throws the refused-file error, leaving the table as it is, when the name no longer
    // stands for the table this handle opened (another file or a link was put there since).
    bool pack();

    // Locks record `recno` and releases this handle's other record and file locks; they are
    // released also when the record cannot be locked.
    bool tryLockRecord(std::uint32_t recno);
    bool tryLockFile();
    // Releases the record and file locks, after writing a changed record that other handles can
    // see. A shared table commits this handle's appends first, so the append lock goes too.
    void unlockAll();
    bool recordLocked(std::uint32_t recno) const;

    // Goes up on every change made through this handle.
    std::uint64_t changeCount() const { return changes_; }

  private:
    // No record has this number: record locks must fit the file lock's range.
    static constexpr std::uint32_t kNothingPending = 0xFFFFFFFF;

    Table() = default;
    std::uint64_t recordOffset(std::uint32_t recno) const {
        return header_.headerLength + std::uint64_t{recno - 1} * header_.recordLength;
    }
    // Records whose bytes are in the file: the counted ones and the appended ones written so far.
    std::uint32_t writtenCount() const {
        return header_.recordCount + uncounted_ - (pendingAppend_ ? 1 : 0);
    }
    void requireWritable() const;
    void readHeaderCount();
    void loadBlock(std::uint32_t recno);
    void mapRecords(std::uint64_t fileSize);
    void cacheWritten(std::uint32_t recno, std::string_view bytes);
    std::string_view recordFromFile(std::uint32_t recno);
    void stage(std::uint32_t recno);
    void writePending();
    void markAppendUnderway();
    void countAppended();
    void releaseAppendLock();
    // Releases the record and file locks but that of record `keep` (0: all of them).
    void releaseLocks(std::uint32_t keep);
    void writePacked(FileHandle& out, std::uint32_t liveCount);
    void replaceTableWith(const std::string& copyPath);

    std::unique_ptr<FileHandle> file_;
    std::string path_;
    TableHeader header_;
    std::string headerBytes_;
    bool shared_ = false;
    bool readOnly_ = false;
    bool writable_ = false;
    bool dirty_ = false;     // the update date is still to be stamped
    bool unsynced_ = false;  // written since the last sync
    bool fileLocked_ = false;
    bool appendLocked_ = false;
    std::vector<std::uint32_t> lockedRecords_;
    // The record changed in memory (its bytes, then the end mark) and its number.
    std::string pending_;
    std::uint32_t pendingRecno_ = kNothingPending;
    bool pendingAppend_ = false;  // it lies past the records written so far
    // Records appended by this handle and not yet counted in the header, the pending one included.
    std::uint32_t uncounted_ = 0;
    std::uint64_t changes_ = 0;
    // Records read so far, in blocks of 2^blockShift_ records. An exclusive table keeps what it
    // read (only this handle writes it, and writes go through the blocks too), so a browse jumping
    // to any row reads memory; a shared table reads one record at a time and forgets it on every
    // move and lock.
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::uint32_t count = 0;
    };
    std::vector<Block> blocks_;
    int blockShift_ = 0;
    // An exclusive table's records as they were at open (or pack), mapped: reading a row is a
    // memory access. Records appended later go through the blocks.
    const char* mapped_ = nullptr;
    std::uint32_t mappedRecords_ = 0;
};

}  // namespace zup::support::storage
