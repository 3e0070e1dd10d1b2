#include "statements/compound_file.h"

#include <cstdint>
#include <cstring>

namespace zup::statements {

namespace {

constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// Sector numbers from here up mark a chain's end, a free sector or the FAT's own sectors.
constexpr std::uint32_t kFirstMark = 0xFFFFFFFA;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kHeaderFields = 512;
constexpr std::size_t kHeaderFatSlots = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;
constexpr std::uint64_t kMiniStreamCutoff = 4096;
constexpr std::uint8_t kStreamEntry = 2;

std::uint32_t u32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

std::uint16_t u16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

struct Entry {
    std::u16string name;
    std::uint8_t type = 0;
    std::uint32_t left = kNoEntry, right = kNoEntry, child = kNoEntry;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
};

// Sectors, each a slice of the file or of the mini stream, chained by a table of next numbers.
struct Sectors {
    std::string_view bytes;   // sector 0 begins here
    std::size_t size = 0;     // bytes a sector
    std::uint32_t count = 0;  // the last one may be short: writers do not always pad the file
    const std::vector<std::uint32_t>* next = nullptr;

    std::string_view at(std::uint32_t sector) const {
        if (sector >= count) throw DamagedCompoundFile();
        return bytes.substr(std::size_t{sector} * size, size);
    }

    // The bytes of the chain from `start`, `length` of them, or up to its end when `length`
    // is nullopt. Every number is checked and no sector is visited twice, so a loop ends.
    std::string read(std::uint32_t start, std::optional<std::uint64_t> length) const {
        if (length && *length > std::uint64_t{count} * size) throw DamagedCompoundFile();
        std::string out;
        if (length) out.reserve(static_cast<std::size_t>(*length));
        std::vector<bool> visited(count);
        for (std::uint32_t sector = start; !length || out.size() < *length;) {
            if (sector >= kFirstMark) {
                if (length) throw DamagedCompoundFile();  // the chain is shorter than the stream
                break;
            }
            if (sector >= count || visited[sector]) throw DamagedCompoundFile();
            visited[sector] = true;
            const std::string_view data = at(sector);
            const std::size_t wanted = length ? *length - out.size() : data.size();
            out.append(data.substr(0, wanted));
            if (data.size() < size) break;  // the short end of the file
            if (sector >= next->size()) throw DamagedCompoundFile();
            sector = (*next)[sector];
        }
        return out;
    }
};

class CompoundFile {
  public:
    explicit CompoundFile(std::string_view file) : file_(file) {
        if (!isCompoundFile(file) || file.size() < kHeaderFields) throw DamagedCompoundFile();
        const std::uint16_t shift = u16(file, 0x1E);
        if (shift != 9 && shift != 12) throw DamagedCompoundFile();
        sectors_.size = std::size_t{1} << shift;
        if (file.size() <= sectors_.size) throw DamagedCompoundFile();
        sectors_.bytes = file.substr(sectors_.size);
        sectors_.count =
            static_cast<std::uint32_t>((sectors_.bytes.size() + sectors_.size - 1) / sectors_.size);
        sectors_.next = &fat_;
        readFat();
        readDirectory(sectors_.read(u32(file, 0x30), std::nullopt));
    }

    std::optional<std::string> stream(const std::vector<std::string_view>& names,
                                      std::uint64_t largest) {
        const std::vector<std::uint32_t> top = topEntries();
        for (const std::string_view name : names) {
            for (const std::uint32_t index : top)
                if (named(entries_[index], name)) return contents(entries_[index], largest);
            for (const Entry& entry : entries_)
                if (named(entry, name)) return contents(entry, largest);
        }
        return std::nullopt;
    }

  private:
    // The FAT's sectors are listed in the header, then in a chain of DIFAT sectors; the header
    // tells how many of each, which keeps a writer's unused slots out.
    void readFat() {
        std::uint32_t fatSectors = u32(file_, 0x2C);
        if (fatSectors > sectors_.count) throw DamagedCompoundFile();
        std::vector<std::uint32_t> listed;
        for (std::size_t slot = 0; slot < kHeaderFatSlots && listed.size() < fatSectors; ++slot)
            if (const std::uint32_t sector = u32(file_, 0x4C + 4 * slot); sector < kFirstMark)
                listed.push_back(sector);
        std::vector<bool> visited(sectors_.count);
        std::uint32_t difat = u32(file_, 0x44);
        for (std::uint32_t left = u32(file_, 0x48);
             left > 0 && listed.size() < fatSectors && difat < kFirstMark; --left) {
            if (difat >= sectors_.count || visited[difat]) throw DamagedCompoundFile();
            visited[difat] = true;
            const std::string_view slots = sectors_.at(difat);
            if (slots.size() < sectors_.size) throw DamagedCompoundFile();
            for (std::size_t at = 0; at + 4 < slots.size() && listed.size() < fatSectors; at += 4)
                if (const std::uint32_t sector = u32(slots, at); sector < kFirstMark)
                    listed.push_back(sector);
            difat = u32(slots, slots.size() - 4);
        }
        for (const std::uint32_t sector : listed) {
            const std::string_view table = sectors_.at(sector);
            for (std::size_t at = 0; at + 4 <= table.size(); at += 4)
                fat_.push_back(u32(table, at));
        }
    }

    void readDirectory(std::string_view bytes) {
        for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
            const std::string_view raw = bytes.substr(at, kEntrySize);
            Entry entry;
            // The name's length field is not trusted: the name ends at its first zero.
            for (std::size_t k = 0; k < 64; k += 2) {
                const char16_t unit = u16(raw, k);
                if (unit == 0) break;
                entry.name.push_back(unit);
            }
            entry.type = static_cast<std::uint8_t>(raw[0x42]);
            entry.left = u32(raw, 0x44);
            entry.right = u32(raw, 0x48);
            entry.child = u32(raw, 0x4C);
            entry.start = u32(raw, 0x74);
            entry.size = u32(raw, 0x78);
            // Version 3 files leave the high half of the size undefined.
            if (sectors_.size > 512) entry.size |= std::uint64_t{u32(raw, 0x7C)} << 32;
            entries_.push_back(std::move(entry));
        }
        if (entries_.empty()) throw DamagedCompoundFile();
    }

    // The entries under the root, walked without recursion; a sibling link that is out of range
    // or leads back is ignored, as the colours are.
    std::vector<std::uint32_t> topEntries() const {
        std::vector<std::uint32_t> found, pending{entries_[0].child};
        std::vector<bool> seen(entries_.size());
        seen[0] = true;
        while (!pending.empty()) {
            const std::uint32_t index = pending.back();
            pending.pop_back();
            if (index >= entries_.size() || seen[index]) continue;
            seen[index] = true;
            found.push_back(index);
            pending.push_back(entries_[index].right);
            pending.push_back(entries_[index].left);
        }
        return found;
    }

    static bool named(const Entry& entry, std::string_view name) {
        if (entry.type != kStreamEntry || entry.name.size() != name.size()) return false;
        for (std::size_t k = 0; k < name.size(); ++k) {
            const char16_t unit = entry.name[k];
            const char16_t lower = unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit;
            const char wanted = name[k] >= 'A' && name[k] <= 'Z' ? name[k] - 'A' + 'a' : name[k];
            if (lower != static_cast<unsigned char>(wanted)) return false;
        }
        return true;
    }

    std::string contents(const Entry& entry, std::uint64_t largest) {
        if (entry.size > std::uint64_t{sectors_.count} * sectors_.size) throw DamagedCompoundFile();
        if (entry.size > largest) throw StreamTooLarge();
        // Some writers put a small stream in the big sectors when the file has no mini stream.
        if (entry.size >= kMiniStreamCutoff || entries_[0].size == 0)
            return sectors_.read(entry.start, entry.size);
        loadMiniStream();
        return miniSectors_.read(entry.start, entry.size);
    }

    // Small streams live in 64-byte sectors of the root entry's own stream, chained by the mini
    // FAT.
    void loadMiniStream() {
        if (miniSectors_.next) return;
        const std::string table = sectors_.read(u32(file_, 0x3C), std::nullopt);
        for (std::size_t at = 0; at + 4 <= table.size(); at += 4)
            miniFat_.push_back(u32(table, at));
        miniStream_ = sectors_.read(entries_[0].start, entries_[0].size);
        miniSectors_.bytes = miniStream_;
        miniSectors_.size = kMiniSectorSize;
        miniSectors_.count = static_cast<std::uint32_t>((miniStream_.size() + kMiniSectorSize - 1) /
                                                        kMiniSectorSize);
        miniSectors_.next = &miniFat_;
    }

    std::string_view file_;
    Sectors sectors_, miniSectors_;
    std::vector<std::uint32_t> fat_, miniFat_;
    std::string miniStream_;
    std::vector<Entry> entries_;
};

}  // namespace

bool isCompoundFile(std::string_view bytes) {
    return bytes.starts_with(kSignature);
}

std::optional<std::string> compoundFileStream(std::string_view file,
                                              const std::vector<std::string_view>& names,
                                              std::uint64_t largest) {
    CompoundFile compound(file);
    return compound.stream(names, largest);
}

}  // namespace zup::statements
