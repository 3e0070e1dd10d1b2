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
// Every change is written through to the file at once; the header's record count is written
// right after an appended record, so the file is a valid table at every moment.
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

    // Number of records; a shared table re-reads it from the header (another process may append).
    std::uint32_t recordCount() {
        if (shared_) readHeaderCount();
        return header_.recordCount;
    }
    // The bytes of record `recno` (flag byte first); valid until the next call on the table.
    // Throws the corruption error when the file no longer holds the record.
    std::string_view record(std::uint32_t recno) {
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
    // Drops what was read, so that other processes' writes are seen.
    void forgetReadAhead() { blocks_.clear(); }

    void writeField(std::uint32_t recno, int field, std::string_view bytes);
    void setDeleted(std::uint32_t recno, bool deleted);
    // Appends a blank record and returns its number. Throws the append-lock error (default action
    // allowed) when another handle holds the append lock.
    std::uint32_t append();
    // Stamps the update date and makes every change durable.
    void commit();
    // Removes the deleted records by writing a packed copy and renaming it over the table, so a
    // crash leaves either the old table or the new one. Exclusive opens only. False when there
    // was nothing to remove. Checks every record first (RecordCheck): a damaged one throws the
    // corruption error before anything is written.
    bool pack();

    bool tryLockRecord(std::uint32_t recno);  // releases every other lock of this handle first
    bool tryLockFile();
    void unlockAll();
    bool fileLocked() const { return fileLocked_; }
    bool recordLocked(std::uint32_t recno) const;

    // Goes up on every change made through this handle.
    std::uint64_t changeCount() const { return changes_; }

  private:
    Table() = default;
    std::uint64_t recordOffset(std::uint32_t recno) const {
        return header_.headerLength + std::uint64_t{recno - 1} * header_.recordLength;
    }
    void requireWritable() const;
    void readHeaderCount();
    void loadBlock(std::uint32_t recno);
    void mapRecords(std::uint64_t fileSize);
    void patchCache(std::uint32_t recno, std::size_t offset, std::string_view bytes);
    std::string_view recordFromFile(std::uint32_t recno);
    void writePacked(FileHandle& out, std::uint32_t liveCount);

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
    std::vector<std::uint32_t> lockedRecords_;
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
