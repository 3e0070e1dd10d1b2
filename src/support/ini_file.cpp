#include "support/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <iterator>
#include <random>

#include "support/folder_cleanup.h"
#include "support/regular_file.h"
#include "support/storage/dbf_table.h"
#include "support/text.h"

namespace zup::support {

namespace {

std::string_view trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y && !(x < 0x80 && y < 0x80 && (x | 0x20) == (y | 0x20) &&
                        ((x | 0x20) >= 'a' && (x | 0x20) <= 'z')))
            return false;
    }
    return true;
}

// The section named by a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmedBlanks(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimmedBlanks(line.substr(1, close - 1));
}

// The key of a "key=value" line, or nullopt for comments and other lines.
std::optional<std::string_view> keyName(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const auto key = trimmedBlanks(line.substr(0, equals));
    if (key.empty() || key.front() == ';') return std::nullopt;
    return key;
}

int writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The file a rewrite replaces, looked at without following a link. 0 with its status (none for
// a new file), or why it may not be replaced: a link would become a plain file and leave its
// target as it was; a file the user may not write would be rewritten anyway by the rename.
int replaceableFile(const std::string& path, std::optional<struct stat>& replaced) {
    const int fd = openRegularFile(path, O_WRONLY | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return 0;
        return errno == ELOOP ? EACCES : errno;
    }
    struct stat status {};
    const int error = ::fstat(fd, &status) != 0 ? errno : 0;
    ::close(fd);
    if (!error) replaced = status;
    return error;
}

// The old file's owner and group before its mode (a change of owner may clear bits). Only root
// may give a file away, and only to a group the user belongs to: otherwise the user's own stay,
// which is no error; nor is a file system that has no Unix permissions.
int adoptOwnership(int fd, const struct stat& like) {
    if (::fchown(fd, like.st_uid, like.st_gid) != 0) {
        if (errno != EPERM) return errno;
        if (::fchown(fd, static_cast<uid_t>(-1), like.st_gid) != 0 && errno != EPERM) return errno;
    }
    if (::fchmod(fd, like.st_mode & 07777) != 0 && errno != EPERM && errno != ENOTSUP) return errno;
    return 0;
}

struct TemporaryFile {
    int fd = -1;
    int error = 0;
    std::string name{};
};

// A new file beside the one it will replace, its sharing byte locked for as long as it is open.
TemporaryFile createTemporary(const std::string& folder, mode_t mode) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned> counter{0};
    std::minstd_rand random(static_cast<unsigned>(::getpid()) * 7919u + counter++ +
                            static_cast<unsigned>(::time(nullptr)));
    TemporaryFile temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.name = folder + std::string(kIniTemporaryPrefix);
        for (int i = 0; i < 6; ++i)
            temp.name += kLetters[random() % (sizeof kLetters - 1)];
        temp.fd =
            ::open(temp.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (temp.fd >= 0) break;
        if (errno != EEXIST) return {-1, errno, {}};
    }
    if (temp.fd < 0) return {-1, EEXIST, {}};
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(storage::kSharingByte);
    lock.l_len = 1;
    ::fcntl(temp.fd, F_OFD_SETLK, &lock);
    return temp;
}

}  // namespace

IniDocument IniDocument::parse(std::string_view bytes) {
    IniDocument doc;
    // Editors that save in UTF-8 put a byte order mark first; it is no part of the first line.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::size_t start = 0;
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        auto line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        doc.lines_.emplace_back(line);
        start = end + 1;
    }
    return doc;
}

std::string IniDocument::serialize() const {
    std::string out;
    for (const auto& line : lines_)
        out += line + "\r\n";
    return out;
}

std::optional<IniDocument::Range> IniDocument::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (!name || !sameName(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !sectionName(lines_[end]))
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::findKey(const Range& range, std::string_view key) const {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto name = keyName(lines_[i]);
        if (name && sameName(*name, key)) return i;
    }
    return std::nullopt;
}

bool IniDocument::hasSection(std::string_view section) const {
    return findSection(section).has_value();
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
    const auto range = findSection(section);
    if (!range) return std::nullopt;
    const auto index = findKey(*range, key);
    if (!index) return std::nullopt;
    const std::string_view line = lines_[*index];
    return std::string(trimmedBlanks(line.substr(line.find('=') + 1)));
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> names;
    const auto range = findSection(section);
    if (!range) return names;
    for (std::size_t i = range->header + 1; i < range->end; ++i)
        if (const auto name = keyName(lines_[i])) names.emplace_back(*name);
    return names;
}

std::vector<std::pair<std::string, std::string>> IniDocument::entries(
    std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> found;
    const auto range = findSection(section);
    if (!range) return found;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const auto name = keyName(lines_[i]);
        if (!name) continue;
        const std::string_view line = lines_[i];
        found.emplace_back(*name, trimmedBlanks(line.substr(line.find('=') + 1)));
    }
    return found;
}

void IniDocument::addNew(std::string_view section,
                         const std::vector<std::pair<std::string, std::string>>& entries) {
    if (entries.empty()) return;
    auto range = findSection(section);
    if (!range) {
        lines_.push_back('[' + std::string(section) + ']');
        range = Range{lines_.size() - 1, lines_.size()};
    }
    std::size_t insertAt = range->end;
    while (insertAt > range->header + 1 && trimmedBlanks(lines_[insertAt - 1]).empty())
        --insertAt;
    std::vector<std::string> added;
    added.reserve(entries.size());
    for (const auto& [key, value] : entries)
        added.push_back(key + "=" + value);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(),
                  added.end());
}

void IniDocument::removeKeys(std::string_view section,
                             const std::unordered_set<std::string>& keys) {
    const auto range = findSection(section);
    if (!range || keys.empty()) return;
    std::vector<std::string> kept(lines_.begin(),
                                  lines_.begin() + static_cast<std::ptrdiff_t>(range->header + 1));
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const auto name = keyName(lines_[i]);
        if (!name || !keys.contains(upperAscii(*name))) kept.push_back(std::move(lines_[i]));
    }
    kept.insert(kept.end(),
                std::make_move_iterator(lines_.begin() + static_cast<std::ptrdiff_t>(range->end)),
                std::make_move_iterator(lines_.end()));
    lines_ = std::move(kept);
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string line = std::string(key) + "=" + std::string(value);
    auto range = findSection(section);
    if (!range) {
        lines_.push_back('[' + std::string(section) + ']');
        lines_.push_back(line);
        return;
    }
    if (const auto index = findKey(*range, key)) {
        lines_[*index] = line;
        return;
    }
    // After the section's last key, ahead of the blank lines that separate it from the next.
    std::size_t insertAt = range->end;
    while (insertAt > range->header + 1 && trimmedBlanks(lines_[insertAt - 1]).empty())
        --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
}

std::optional<IniDocument> readIniFile(const std::string& path) {
    const int fd = openRegularFile(path, O_RDONLY);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    if (n < 0) return std::nullopt;
    return IniDocument::parse(bytes);
}

int writeIniFile(const std::string& path, const IniDocument& document) {
    std::optional<struct stat> replaced;
    if (const int refusal = replaceableFile(path, replaced); refusal != 0) return refusal;
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    // A new file is made as a table is (the umask decides who may read it); one that is
    // replaced is made for its owner only until it has the old file's group and mode.
    TemporaryFile temp = createTemporary(folder, replaced ? 0600 : 0666);
    if (temp.fd < 0) return temp.error;
    int error = writeAll(temp.fd, document.serialize());
    if (!error && replaced) error = adoptOwnership(temp.fd, *replaced);
    if (!error && ::fsync(temp.fd) != 0) error = errno;
    if (!error && ::rename(temp.name.c_str(), path.c_str()) != 0) error = errno;
    if (error) ::unlink(temp.name.c_str());
    // Closed only now: its lock told the clean-up that the temporary was in use until here. The
    // data was synced, so the close has nothing left to report.
    ::close(temp.fd);
    return error;
}

}  // namespace zup::support
