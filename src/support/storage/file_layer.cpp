#include "support/storage/file_layer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "support/regular_file.h"
#include "support/storage/errors.h"

namespace zup::support::storage {

namespace {

// A name planted again and again between our unlink and our create is someone's attack, not a
// stale file: after this many rounds the create is refused.
constexpr int kCreateAttempts = 3;

FileIdentity identityOf(const struct stat& st) {
    FileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.links = st.st_nlink;
    id.permissions = st.st_mode & 07777;
    id.owner = st.st_uid;
    id.group = st.st_gid;
    id.regular = S_ISREG(st.st_mode);
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.modified = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
    id.statusChanged = std::int64_t{st.st_ctim.tv_sec} * 1'000'000'000 + st.st_ctim.tv_nsec;
    return id;
}

// Removes a stale file or link at `path` (unlink takes the link itself, never its target);
// refuses a folder, device, pipe or socket, which the program never leaves behind.
void clearStale(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;  // nothing there; other failures show at create
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        throw refusedFileError(path, "not a regular file", kGenCreate);
    ::unlink(path.c_str());  // a failure shows as the name still being taken at create
}

class PosixFile : public FileHandle {
  public:
    PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~PosixFile() override {
        unmap();
        ::close(fd_);
    }

    const std::string& path() const override { return path_; }

    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t size) override {
        auto* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n =
                ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw osError(errno, path_, "read", kGenRead);
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override {
        const auto* in = static_cast<const char*>(data);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n =
                ::pwrite(fd_, in + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw osError(n < 0 ? errno : ENOSPC, path_, "write", kGenWrite);
            done += static_cast<std::size_t>(n);
        }
    }

    std::uint64_t size() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throw osError(errno, path_, "stat", kGenRead);
        return static_cast<std::uint64_t>(st.st_size);
    }

    void truncate(std::uint64_t size) override {
        if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
            throw osError(errno, path_, "truncate", kGenWrite);
    }

    void sync() override {
        if (::fdatasync(fd_) != 0) throw osError(errno, path_, "sync", kGenWrite);
    }

    bool tryLock(std::uint64_t offset, std::uint64_t length, LockKind kind) override {
        struct flock fl = range(offset, length, kind == LockKind::Write ? F_WRLCK : F_RDLCK);
        if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
        if (errno == EAGAIN || errno == EACCES) return false;
        throw osError(errno, path_, "lock", kGenWrite);
    }

    void unlock(std::uint64_t offset, std::uint64_t length) override {
        struct flock fl = range(offset, length, F_UNLCK);
        if (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) throw osError(errno, path_, "unlock", kGenWrite);
    }

    bool heldElsewhere(std::uint64_t offset, std::uint64_t length, LockKind kind) override {
        struct flock fl = range(offset, length, kind == LockKind::Write ? F_WRLCK : F_RDLCK);
        if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) throw osError(errno, path_, "lock", kGenRead);
        return fl.l_type != F_UNLCK;
    }

    FileIdentity identity() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throw osError(errno, path_, "stat", kGenRead);
        return identityOf(st);
    }

    void adopt(const FileIdentity& like) override {
        // Owner and group before the mode: a change of owner may clear bits set earlier.
        if (::fchown(fd_, like.owner, like.group) != 0) {
            if (errno != EPERM) throw osError(errno, path_, "chown", kGenWrite);
            if (::fchown(fd_, static_cast<uid_t>(-1), like.group) != 0 && errno != EPERM)
                throw osError(errno, path_, "chown", kGenWrite);
        }
        // A file system without Unix permissions (a FAT stick, some network shares) refuses them
        // all alike; its files have the mount's mode anyway.
        if (::fchmod(fd_, like.permissions) != 0 && errno != EPERM && errno != ENOTSUP)
            throw osError(errno, path_, "chmod", kGenWrite);
    }

    const char* mapForReading(std::uint64_t length) override {
        unmap();
        if (length == 0) return nullptr;
        void* address = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd_, 0);
        if (address == MAP_FAILED) return nullptr;
        map_ = address;
        mapLength_ = length;
        return static_cast<const char*>(address);
    }

  private:
    void unmap() {
        if (map_) ::munmap(map_, mapLength_);
        map_ = nullptr;
    }

    static struct flock range(std::uint64_t offset, std::uint64_t length, short type) {
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(offset);
        fl.l_len = static_cast<off_t>(length);
        fl.l_pid = 0;  // required by open-file-description locks
        return fl;
    }

    int fd_;
    std::string path_;
    void* map_ = nullptr;
    std::uint64_t mapLength_ = 0;
};

class PosixLayer : public FileLayer {
  public:
    std::unique_ptr<FileHandle> open(const std::string& path, OpenMode mode) override {
        if (mode == OpenMode::CreateNew) return createNew(path);
        int flags = O_CLOEXEC;
        if (mode == OpenMode::ReadOnly) flags |= O_RDONLY;
        if (mode == OpenMode::ReadWrite) flags |= O_RDWR;
        if (mode == OpenMode::Create) flags |= O_RDWR | O_CREAT | O_TRUNC;
        const int fd = openRegularFile(path, flags, 0666);
        if (fd < 0)
            throw osError(errno, path, "open", mode == OpenMode::Create ? kGenCreate : kGenOpen);
        return std::make_unique<PosixFile>(fd, path);
    }

    void rename(const std::string& from, const std::string& to) override {
        if (std::rename(from.c_str(), to.c_str()) != 0)
            throw osError(errno, to, "rename", kGenWrite);
    }

    bool remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

    void syncFolder(const std::string& folder) override {
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;  // the data itself is already synced; the folder entry follows
        ::fsync(fd);
        ::close(fd);
    }

    std::optional<FileIdentity> identityAt(const std::string& path, FollowLinks follow) override {
        struct stat st {};
        const int done =
            follow == FollowLinks::Yes ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
        if (done != 0) return std::nullopt;
        return identityOf(st);
    }

  private:
    static std::unique_ptr<FileHandle> createNew(const std::string& path) {
        for (int attempt = 1;; ++attempt) {
            clearStale(path);
            const int fd =
                ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) return std::make_unique<PosixFile>(fd, path);
            if (errno != EEXIST) throw osError(errno, path, "open", kGenCreate);
            if (attempt == kCreateAttempts)
                throw refusedFileError(path, "name taken again while creating", kGenCreate);
        }
    }
};

FileLayer*& installed() {
    static FileLayer* layer = nullptr;
    return layer;
}

}  // namespace

DbError refusedFileError(const std::string& path, std::string description, int genCode,
                         std::source_location where) {
    ErrorInfo info;
    info.genCode = genCode;
    info.osCode = kOsAccessDenied;
    info.posixErrno = EACCES;
    info.subsystem = "DBF";
    info.description = std::move(description);
    info.fileName = path;
    return DbError(std::move(info), where);
}

FileLayer& posixFileLayer() {
    static PosixLayer layer;
    return layer;
}

FileLayer& fileLayer() {
    return installed() ? *installed() : posixFileLayer();
}

void setFileLayer(FileLayer* layer) {
    installed() = layer;
}

}  // namespace zup::support::storage
