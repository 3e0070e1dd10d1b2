#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <string>

#include "support/storage/errors.h"

namespace zup::support::storage {

enum class OpenMode {
    ReadOnly,
    ReadWrite,
    Create,  // read-write; the file is created, or emptied when it exists
    // Read-write, a file of the program's own beside a table or in a shared folder (index, pack
    // copy, view): a stale file or link of that name is unlinked first (a link itself, never what
    // it points to), anything else of that name is refused, and the file is created anew, for
    // its owner only, without following a link: nobody can point the program at another file.
    CreateNew,
};

enum class LockKind { Read, Write };

// Which file a handle or a name stands for, how many names it has and whose it is.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t links = 0;
    std::uint32_t permissions = 0;  // the mode's permission bits
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    bool regular = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;       // nanoseconds since the epoch
    std::int64_t statusChanged = 0;  // also moves on a rename or an owner change

    bool sameFile(const FileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
    // The same file, and nothing written to it or done to it since `earlier` was taken.
    bool unchangedSince(const FileIdentity& earlier) const {
        return sameFile(earlier) && size == earlier.size && modified == earlier.modified &&
               statusChanged == earlier.statusChanged;
    }
};

enum class FollowLinks { No, Yes };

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
    // The file behind the handle, whatever its names are now (none left: links is 0).
    virtual FileIdentity identity() = 0;
    // Gives the file the permission bits, group and owner of `like`. A user other than root may
    // not give away a file, nor give it a group of which they are no member: the file then keeps
    // the user's own, which is no error.
    virtual void adopt(const FileIdentity& like) = 0;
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
    // What the name stands for: the link itself unless links are followed; nullopt when there is
    // nothing of that name (or it cannot be looked at).
    virtual std::optional<FileIdentity> identityAt(const std::string& path, FollowLinks follow) = 0;
};

// The error of a name the program refuses to write through: something it did not create stands
// there. The error rule shows it as a file that cannot be accessed.
DbError refusedFileError(const std::string& path, std::string description, int genCode,
                         std::source_location where = std::source_location::current());

// The layer in use: the POSIX one unless a test installed another (nullptr restores it).
FileLayer& fileLayer();
void setFileLayer(FileLayer* layer);
FileLayer& posixFileLayer();

}  // namespace zup::support::storage
