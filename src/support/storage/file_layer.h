#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zup::support::storage {

enum class OpenMode {
    ReadOnly,
    ReadWrite,
    Create,  // read-write; the file is created, or emptied when it exists
};

enum class LockKind { Read, Write };

// One open file. Every failure throws DbError classified from errno, naming the file.
// Locks are open-file-description locks: two handles of one process conflict like two
// processes do, which is what a second work area on the same table must see.
class FileHandle {
  public:
    virtual ~FileHandle() = default;
    virtual const std::string& path() const = 0;
    // Reads up to `size` bytes at `offset`; returns fewer only at the end of the file.
    virtual std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t size) = 0;
    // Writes all `size` bytes at `offset` (a short write is an error).
    virtual void writeAt(std::uint64_t offset, const void* data, std::size_t size) = 0;
    virtual std::uint64_t size() = 0;
    virtual void truncate(std::uint64_t size) = 0;
    // Data and the size reach the disk before it returns.
    virtual void sync() = 0;
    // Non-blocking: false when another handle holds a conflicting lock.
    virtual bool tryLock(std::uint64_t offset, std::uint64_t length, LockKind kind) = 0;
    virtual void unlock(std::uint64_t offset, std::uint64_t length) = 0;
    // True when another handle holds a lock that would refuse `kind` on the range.
    virtual bool heldElsewhere(std::uint64_t offset, std::uint64_t length, LockKind kind) = 0;
    // The first `length` bytes of the file mapped for reading, kept coherent with writeAt, valid
    // until the next call or the handle's end; nullptr when the layer cannot map (callers then
    // read). Only for files no other process changes: a file cut short under a mapping is fatal.
    virtual const char* mapForReading(std::uint64_t length) {
        (void)length;
        return nullptr;
    }
};

// The file operations the engine uses, swappable so that fault tests can fail them at will.
class FileLayer {
  public:
    virtual ~FileLayer() = default;
    virtual std::unique_ptr<FileHandle> open(const std::string& path, OpenMode mode) = 0;
    // Atomic replacement of `to` by `from` (the durable step of a rewrite).
    virtual void rename(const std::string& from, const std::string& to) = 0;
    // True when it was removed; a missing file is no error.
    virtual bool remove(const std::string& path) = 0;
    // Makes a rename in `folder` durable.
    virtual void syncFolder(const std::string& folder) = 0;
};

// The layer in use: the POSIX one unless a test installed another (nullptr restores it).
FileLayer& fileLayer();
void setFileLayer(FileLayer* layer);
FileLayer& posixFileLayer();

}  // namespace zup::support::storage
