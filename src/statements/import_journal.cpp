/*
 * Keeps an append-only text journal of the rows an account imported. readJournal streams the file
 * once through forEachLine, feeds the rows of closed blocks (and rows standing outside any block)
 * into an ImportMemory through keep, trimmed by a JournalFilter, and hands back a trailing
 * unclosed block, reread whole by readPending, as a PendingBlock. Writing goes in a fixed order:
 * beginJournalBlock appends and syncs the opening line and rows before the caller's commit, then
 * closeJournalBlock writes the closing line after it, or cutJournal drops the block when the
 * commit did not happen. journalSettled looks only at the file's last bytes. Every writer opens
 * through openForWriting.
 */
#include "statements/import_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string_view>

#include "support/regular_file.h"
#include "support/text.h"

namespace zup::statements {

namespace {

// Any line starting with this prefix opens a block, whatever follows; its counts are then parsed
// with kOpeningFormat, which begins with the same text.
constexpr std::string_view kOpening = "IMPORTAZIONE;";
constexpr const char* kOpeningFormat = "IMPORTAZIONE;RIGHE=%lu;PRESENTI=%lu";
// Kept with its newline so that journalSettled can compare the file's last bytes with it whole;
// readJournal compares lines, which come without it.
constexpr std::string_view kClosing = "FATTO\n";
// 1 MiB: forEachLine reads in pieces of this size, and beginJournalBlock writes its text out
// whenever it grows past it.
constexpr std::size_t kChunk = 1 << 20;

// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// O_NOFOLLOW makes opening a symbolic link fail with ELOOP; callers receive it as EACCES instead.
int openForWriting(const std::string& path, int flags) {
    const int fd = support::openRegularFile(path, O_WRONLY | O_NOFOLLOW | flags, 0666);
    // A link would write the rows somewhere the account does not say.
    if (fd < 0 && errno == ELOOP) errno = EACCES;
    return fd;
}

// Returns 0 or an errno. EINTR retries the same bytes; a write of zero bytes without an error
// becomes EIO, so the loop cannot spin forever.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Calls `line` with every whole line from `from` on (without its end) and where it begins; the
// offset past the last whole line comes back. False when the file cannot be read.
bool forEachLine(int fd, off_t from, const std::function<void(std::string_view, off_t)>& line,
                 off_t& wholeEnd) {
    // The buffer starts with the unfinished tail of the previous piece, and bufferStart is that
    // tail's offset in the file. Example: a piece ends inside a line that begins at 1000 with
    // "abc"; the erase keeps "abc", bufferStart becomes 1000, and the offsets passed to `line`
    // stay absolute.
    std::string buffer;
    off_t bufferStart = from, readAt = from;
    wholeEnd = from;
    for (;;) {
        const std::size_t kept = buffer.size();
        buffer.resize(kept + kChunk);
        const ssize_t n = ::pread(fd, buffer.data() + kept, kChunk, readAt);
        if (n < 0 && errno == EINTR) {
            buffer.resize(kept);
            continue;
        }
        if (n < 0) return false;
        buffer.resize(kept + static_cast<std::size_t>(n));
        readAt += n;
        std::size_t begin = 0;
        for (std::size_t end; (end = buffer.find('\n', begin)) != std::string::npos;
             begin = end + 1) {
            std::string_view text(buffer.data() + begin, end - begin);
            // Lines ending in CRLF are accepted.
            if (text.ends_with('\r')) text.remove_suffix(1);
            line(text, bufferStart + static_cast<off_t>(begin));
            // wholeEnd moves only past a newline, so a torn last line is never passed on and falls
            // after wholeEnd, where closeJournalBlock(path, cleanEnd) truncates it.
            wholeEnd = bufferStart + static_cast<off_t>(end + 1);
        }
        buffer.erase(0, begin);
        bufferStart += static_cast<off_t>(begin);
        // At end of file, whatever is left in the buffer is a line without its newline and is
        // dropped.
        if (n == 0) return true;
    }
}

// A row line: "<key>;<AAAAMMGG>;<amount>"; a line whose day or amount cannot be read still
// names its key, with an empty day.
std::optional<ImportMemory::Remembered> rowOf(std::string_view line) {
    // A line with no ';' or starting with one is not a row. Example: "K;junk" has no second ';',
    // so it gives key "K" with an empty day.
    const auto first = line.find(';');
    if (first == 0 || first == std::string_view::npos) return std::nullopt;
    ImportMemory::Remembered row{std::string(line.substr(0, first)), {}, {}};
    const std::string_view rest = line.substr(first + 1);
    const auto second = rest.find(';');
    if (second == std::string_view::npos) return row;
    const auto date = Date::fromStorage(std::string(rest.substr(0, second)));
    const auto amount = Amount::fromText(std::string(rest.substr(second + 1)));
    // Both must parse and the day must not be empty; otherwise the row keeps only its key, which
    // know records with no movement.
    if (date && !date->isEmpty() && amount) {
        row.date = *date;
        row.amount = *amount;
    }
    return row;
}

bool wantsKey(const JournalFilter* filter, const ImportMemory::Remembered& row) {
    return !filter || filter->keys.contains(row.key);
}

bool wantsMovement(const JournalFilter* filter, const ImportMemory::Remembered& row) {
    if (row.date.isEmpty()) return false;
    // A movement is counted only when its amount is among the statement's booked amounts and its
    // day is not after the statement's last booked day; an empty day never counts.
    return !filter || (filter->cents.contains(row.amount.cents()) && row.date <= filter->lastDay);
}

// The key and the movement are filtered apart: a row may add its key, its count, both or neither.
void keep(const JournalFilter* filter, const ImportMemory::Remembered& row, ImportMemory& memory) {
    if (wantsKey(filter, row)) memory.know(row);
    if (wantsMovement(filter, row)) memory.countImported(row.date, row.amount);
}

// The last block, read whole: every row, and where its whole lines end.
bool readPending(int fd, off_t start, unsigned long announced, PendingBlock& pending) {
    // The first line read is the block's opening and is skipped. `whole` compares the rows parsed
    // with the count announced, so a torn or missing last line leaves it false.
    pending.start = start;
    bool opening = true;
    const bool read = forEachLine(
        fd, start,
        [&](std::string_view line, off_t) {
            if (std::exchange(opening, false)) return;
            if (auto row = rowOf(line)) pending.rows.push_back(std::move(*row));
        },
        pending.cleanEnd);
    pending.whole = pending.rows.size() == announced;
    return read;
}

int syncFolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // The folder keeps its trailing slash: "data/base.IMP" gives "data/", and a bare name gives
    // ".".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0) return errno;
    return ::fsync(dir.fd) == 0 ? 0 : errno;
}

int syncedCut(int fd, off_t length) {
    // The cut is synced so that the shorter file, not just the truncate call, reaches the disk.
    if (::ftruncate(fd, length) != 0) return errno;
    return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

JournalFilter JournalFilter::of(const Statement& statement) {
    JournalFilter filter;
    // Keys of all three kinds go in, empty ones skipped; rows not booked have only empty keys.
    for (const RowKeys& keys : statementKeys(statement))
        for (const std::string* key : {&keys.key, &keys.byReference, &keys.referenceOnly})
            if (!key->empty()) filter.keys.insert(*key);
    for (const StatementRow& row : statement.rows) {
        if (row.kind != RowKind::Booked) continue;
        filter.cents.insert(row.amount.cents());
        // lastDay starts empty, so the first booked row sets it and later ones raise it.
        if (filter.lastDay.isEmpty() || row.booking > filter.lastDay) filter.lastDay = row.booking;
    }
    return filter;
}

bool readJournal(const std::string& path, const JournalFilter* filter, ImportMemory& memory,
                 std::optional<PendingBlock>& pending) {
    // Cleared first, so every early return leaves no pending block.
    pending.reset();
    const Descriptor file{support::openRegularFile(path, O_RDONLY)};
    // A missing journal is success with nothing read; any other open failure returns false with
    // errno set.
    if (file.fd < 0) return errno == ENOENT;
    // The rows of a block count once it is closed; those of one its opening follows were
    // closed by nothing but damage, and are kept so as never to import them twice.
    bool open = false;
    off_t start = 0;
    unsigned long announced = 0, before = 0;
    std::vector<ImportMemory::Remembered> block;
    // Flushes the buffered rows into memory and closes the block. It also runs on a new opening
    // line, which is how the rows of a block left unclosed by damage are kept.
    const auto endBlock = [&] {
        for (const auto& row : block)
            keep(filter, row, memory);
        block.clear();
        open = false;
    };
    off_t end = 0;
    const bool read = forEachLine(
        file.fd, 0,
        [&](std::string_view line, off_t at) {
            if (line.starts_with(kOpening)) {
                endBlock();
                open = true;
                start = at;
                // Reset before parsing, so an opening whose numbers cannot be read announces 0
                // rows.
                announced = before = 0;
                std::sscanf(std::string(line).c_str(), kOpeningFormat, &announced, &before);
            } else if (line == kClosing.substr(0, kClosing.size() - 1)) {
                endBlock();
            } else if (auto row = rowOf(line)) {
                // Rows outside any block are kept at once; inside a block only the rows the filter
                // wants are buffered, so a large block costs little memory.
                if (!open)
                    keep(filter, *row, memory);
                else if (wantsKey(filter, *row) || wantsMovement(filter, *row))
                    block.push_back(std::move(*row));
            }
        },
        end);
    if (!read) return false;
    // When the file ends inside a block, its buffered rows never reach memory; readPending rereads
    // the block unfiltered so that the caller can settle it.
    if (!open) return true;
    PendingBlock last;
    last.before = static_cast<std::uint32_t>(before);
    if (!readPending(file.fd, start, announced, last)) return false;
    pending = std::move(last);
    return true;
}

void keepJournalRows(const JournalFilter* filter, const std::vector<ImportMemory::Remembered>& rows,
                     ImportMemory& memory) {
    for (const ImportMemory::Remembered& row : rows)
        keep(filter, row, memory);
}

bool journalSettled(const std::string& path) {
    const Descriptor file{support::openRegularFile(path, O_RDONLY)};
    if (file.fd < 0) return errno == ENOENT;
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) return false;
    // An empty journal is settled; a non-empty one shorter than the closing line cannot end with
    // it.
    if (status.st_size == 0) return true;
    const off_t size = static_cast<off_t>(kClosing.size());
    if (status.st_size < size) return false;
    char tail[8] = {};
    return ::pread(file.fd, tail, kClosing.size(), status.st_size - size) == size &&
           std::string_view(tail, kClosing.size()) == kClosing;
}

int beginJournalBlock(const std::string& path, const std::vector<ImportMemory::Remembered>& rows,
                      std::uint32_t before, off_t& start) {
    // The existing file is tried first, and only when it is absent is it created with O_EXCL, so
    // `created` is true only for a file this call made, which decides the folder sync.
    Descriptor file{openForWriting(path, O_APPEND)};
    bool created = false;
    if (file.fd < 0 && errno == ENOENT) {
        file.fd = openForWriting(path, O_APPEND | O_CREAT | O_EXCL);
        created = file.fd >= 0;
    }
    if (file.fd < 0) return errno;
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) return errno;
    // The size before writing: O_APPEND puts the block here, and a failure truncates back to it.
    start = status.st_size;
    // Room enough: the fixed text is 29 characters and each count at most 20 digits, 69 in all.
    char opening[80];
    std::snprintf(opening, sizeof opening, kOpeningFormat, static_cast<unsigned long>(rows.size()),
                  static_cast<unsigned long>(before));
    std::string text = std::string(opening) + "\n";
    int error = 0;
    for (const ImportMemory::Remembered& row : rows) {
        text += row.key + ";" + row.date.toStorage() + ";" + row.amount.toPlainText() + "\n";
        // Text reaching kChunk is written out and then cleared; the first failure stops the loop,
        // and the remainder goes out below.
        if (text.size() >= kChunk && (error = writeAll(file.fd, text)) != 0) break;
        if (text.size() >= kChunk) text.clear();
    }
    if (!error) error = writeAll(file.fd, text);
    if (!error && ::fsync(file.fd) != 0) error = errno;
    // A new file's name must reach the disk too, or a crash could lose the block whole after
    // the commit it vouches for.
    if (!error && created) error = syncFolderOf(path);
    if (error) syncedCut(file.fd, start);
    return error;
}

// Without O_APPEND, truncates a torn line past cleanEnd, seeks there and writes the closing line,
// then syncs.
int closeJournalBlock(const std::string& path, off_t cleanEnd) {
    const Descriptor file{openForWriting(path, 0)};
    if (file.fd < 0) return errno;
    if (::ftruncate(file.fd, cleanEnd) != 0) return errno;
    if (::lseek(file.fd, cleanEnd, SEEK_SET) < 0) return errno;
    if (const int error = writeAll(file.fd, kClosing); error != 0) return error;
    return ::fsync(file.fd) == 0 ? 0 : errno;
}

// Appends the closing line at the current end, after the block this process has just written.
int closeJournalBlock(const std::string& path) {
    const Descriptor file{openForWriting(path, O_APPEND)};
    if (file.fd < 0) return errno;
    if (const int error = writeAll(file.fd, kClosing); error != 0) return error;
    return ::fsync(file.fd) == 0 ? 0 : errno;
}

// Drops the block at `start` and everything after it, synced.
int cutJournal(const std::string& path, off_t start) {
    const Descriptor file{openForWriting(path, 0)};
    if (file.fd < 0) return errno;
    return syncedCut(file.fd, start);
}

}  // namespace zup::statements
