#include "support/storage/order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <source_location>
#include <utility>

#include "support/storage/errors.h"
#include "support/storage/radix_passes.h"
#include "support/storage/record_parts.h"
#include "support/text.h"

namespace zup::support::storage {

namespace {

constexpr std::size_t kHeadBytes = 8;
// The entry count an index file gives a derived order written while it waited to be filled.
constexpr std::uint64_t kUncounted = 0xFFFFFFFF;
const std::string kNotDeleted = "!DELETED()";

DbError keyError(std::string_view text,
                 std::source_location where = std::source_location::current()) {
    ErrorInfo info;
    info.genCode = kGenArgument;
    info.subsystem = "DBF";
    info.description = "unsupported key";
    info.operation = std::string(text);
    return DbError(std::move(info), where);
}

void putBigEndian(std::uint64_t value, int bytes, char* out) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<char>((value >> (8 * (bytes - 1 - i))) & 0xFF);
}

std::uint64_t headOf(const char* key, int width) {
    if (width >= static_cast<int>(kHeadBytes)) {
        std::uint64_t word = 0;
        std::memcpy(&word, key, kHeadBytes);
        return __builtin_bswap64(word);  // the first byte is the most significant
    }
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < kHeadBytes; ++i)
        head = head << 8 |
               (i < static_cast<std::size_t>(width) ? static_cast<std::uint8_t>(key[i]) : 0);
    return head;
}

struct BuildEntry {
    std::uint64_t head;
    std::uint32_t recno;
    std::uint32_t index;
};

// A number field's value as a sortable 8-byte key: its smallest unit as an integer, sign-biased.
void encodeNumber(std::string_view raw, int decimals, char* out, const std::string& file) {
    const double value = decodeNumber(raw, file) * std::pow(10.0, decimals);
    const auto units = static_cast<std::int64_t>(std::llround(value));
    putBigEndian(static_cast<std::uint64_t>(units) ^ (std::uint64_t{1} << 63), 8, out);
}

void putU(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t takeU(std::string_view& in, int bytes, const std::string& file) {
    if (in.size() < static_cast<std::size_t>(bytes)) throw corruptionError(file, "short index");
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t{static_cast<std::uint8_t>(in[i])} << (8 * i);
    in.remove_prefix(static_cast<std::size_t>(bytes));
    return value;
}

std::string takeText(std::string_view& in, const std::string& file) {
    const auto length = static_cast<std::size_t>(takeU(in, 2, file));
    if (in.size() < length) throw corruptionError(file, "short index");
    std::string text(in.substr(0, length));
    in.remove_prefix(length);
    return text;
}

// Only the bits in which the heads of an order differ matter to its sort: they are gathered, in
// order, into a short key (a date of one year differs in about fourteen bits), so the usual sort
// is one or two counting passes with a table that stays in the cache; and scattered back after.
class HeadBits {
  public:
    template <typename Heads>
    explicit HeadBits(const Heads& heads) {
        std::uint64_t all = ~std::uint64_t{0}, any = 0;
        for (const auto& h : heads)
            all &= headValue(h), any |= headValue(h);
        common_ = all;
        const std::uint64_t varying = all ^ any;
        bits_ = std::popcount(varying);
        if (bits_ <= 32) fillTables(varying);
    }
    int bits() const { return bits_; }  // more than 32: the tables are not filled
    std::uint32_t gather(std::uint64_t head) const {
        std::uint32_t key = 0;
        for (std::size_t p = 0; p < 8; ++p)
            key |= gather_[p][(head >> (56 - 8 * p)) & 0xFF];
        return key;
    }
    std::uint64_t scatter(std::uint32_t key) const {
        std::uint64_t head = common_;
        for (std::size_t c = 0; c < 4; ++c)
            head |= scatter_[c][(key >> (8 * c)) & 0xFF];
        return head;
    }

  private:
    static std::uint64_t headValue(std::uint64_t head) { return head; }
    static std::uint64_t headValue(const BuildEntry& e) { return e.head; }

    void fillTables(std::uint64_t varying) {
        // keyBit[k]: the head bit that key bit k holds, the highest varying bit on top.
        std::array<int, 32> keyBit{};
        int k = bits_;
        for (int bit = 63; bit >= 0; --bit)
            if (varying >> bit & 1) keyBit[static_cast<std::size_t>(--k)] = bit;
        for (int key = 0; key < bits_; ++key) {
            const int bit = keyBit[static_cast<std::size_t>(key)];
            const auto p = static_cast<std::size_t>(7 - bit / 8);
            for (unsigned v = 0; v < 256; ++v)
                if (v >> (bit % 8) & 1) gather_[p][v] |= std::uint32_t{1} << key;
            const auto c = static_cast<std::size_t>(key / 8);
            for (unsigned v = 0; v < 256; ++v)
                if (v >> (key % 8) & 1) scatter_[c][v] |= std::uint64_t{1} << bit;
        }
    }

    std::uint64_t common_ = 0;
    int bits_ = 0;
    std::array<std::array<std::uint32_t, 256>, 8> gather_{};
    std::array<std::array<std::uint64_t, 256>, 4> scatter_{};
};

// Stable radix sort on the head.
void radixSortByHead(LargeVector<BuildEntry>& entries) {
    if (entries.size() < 2) return;
    const HeadBits heads(entries);
    if (heads.bits() > 32) {
        radixPasses(entries, 64, [](const BuildEntry& e) { return e.head; });
        return;
    }
    for (BuildEntry& e : entries)
        e.index = heads.gather(e.head);  // free while the keys have no tail
    radixPasses(entries, heads.bits(), [](const BuildEntry& e) { return std::uint64_t{e.index}; });
}

}  // namespace

KeySpec KeySpec::parse(std::string_view text, const std::vector<Field>& fields) {
    KeySpec k;
    k.text = std::string(text);
    const std::string name = upperAscii(trimmed(text));
    if (name == "RECNO()") {
        k.kind = Kind::RecordNumber;
        k.width = 4;
        return k;
    }
    if (name == ".T.") return k;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (upperAscii(fields[i].name) != name) continue;
        const Field& f = fields[i];
        if (f.type == 'M') break;
        k.kind = Kind::Field;
        k.field = static_cast<int>(i);
        k.type = f.type;
        k.decimals = f.decimals;
        k.fieldOffset = f.offset;
        k.fieldWidth = f.width;
        k.width = (f.type == 'N' || f.type == 'F') ? 8 : f.width;
        return k;
    }
    throw keyError(text);
}

void KeySpec::encode(std::string_view record, std::uint32_t recno, char* out,
                     const std::string& file) const {
    switch (kind) {
        case Kind::Constant:
            return;
        case Kind::RecordNumber:
            putBigEndian(recno, 4, out);
            return;
        case Kind::Field:
            break;
    }
    const std::string_view raw =
        record.substr(static_cast<std::size_t>(fieldOffset), static_cast<std::size_t>(fieldWidth));
    if (type == 'N' || type == 'F')
        encodeNumber(raw, decimals, out, file);
    else
        std::memcpy(out, raw.data(), raw.size());
}

std::string KeySpec::encodeScope(std::string_view value) const {
    std::string out(static_cast<std::size_t>(width), '\0');
    if (kind == Kind::RecordNumber) {
        putBigEndian(
            static_cast<std::uint64_t>(std::strtoull(std::string(value).c_str(), nullptr, 10)), 4,
            out.data());
    } else if (kind == Kind::Field && (type == 'N' || type == 'F')) {
        std::string padded(static_cast<std::size_t>(fieldWidth), ' ');
        padded += trimmed(value);
        encodeNumber(
            std::string_view(padded).substr(padded.size() - static_cast<std::size_t>(fieldWidth)),
            decimals, out.data(), "scope");
    } else {
        out = std::string(value);
    }
    return out;
}

Order::Order(std::string name, KeySpec key, std::string conditionText, bool unique)
    : name_(std::move(name)),
      key_(std::move(key)),
      conditionText_(std::move(conditionText)),
      unique_(unique),
      forNotDeleted_(upperAscii(trimmed(conditionText_)) == kNotDeleted) {}

void Order::build(Table& table, const Filter& accept, const std::vector<std::uint32_t>* visit) {
    waiting_ = false;
    if (visit || key_.width > static_cast<int>(kHeadBytes))
        buildEntries(table, accept, visit);
    else
        buildShortKeys(table, accept);
    ++changes_;
    updateScope();
}

void Order::wait() {
    heads_ = {};
    recnos_ = {};
    tails_.clear();
    waiting_ = true;
    ++changes_;
    updateScope();
}

std::optional<std::uint32_t> Order::end(Table& table, int direction, bool hideDeleted) const {
    if (!ends_ || ends_->changes != changes_ || ends_->hideDeleted != hideDeleted)
        ends_ = findEnds(table, hideDeleted);
    return direction > 0 ? ends_->first : ends_->last;
}

// Each part of the table finds its own ends; equal keys keep record order, so of equal lowest
// keys the earliest part's record comes first, and of equal highest keys the latest part's last.
Order::Ends Order::findEnds(Table& table, bool hideDeleted) const {
    struct Found {
        std::optional<std::uint32_t> first{}, last{};
        std::uint64_t low = 0, high = 0;
    };
    const std::uint32_t count = table.recordCount();
    const unsigned parts = count <= table.mappedRecordCount() ? partsFor(count) : 1;
    std::vector<Found> found(parts);
    inParts(count, parts, [&](unsigned part, std::uint32_t begin, std::uint32_t end) {
        Found& f = found[part];
        char key[kHeadBytes]{};
        for (std::uint32_t r = begin + 1; r <= end; ++r) {
            const std::string_view rec = table.record(r);
            if (!accepts(rec) || (hideDeleted && rec[0] == '*')) continue;
            key_.encode(rec, r, key, table.path());
            const std::uint64_t head = headOf(key, key_.width);
            if (!f.first || head < f.low) f.first = r, f.low = head;
            if (!f.last || head >= f.high) f.last = r, f.high = head;
        }
    });
    Ends ends{changes_, hideDeleted};
    std::uint64_t low = 0, high = 0;
    for (const Found& f : found) {
        if (!f.first) continue;
        if (!ends.first || f.low < low) ends.first = f.first, low = f.low;
        if (!ends.last || f.high >= high) ends.last = f.last, high = f.high;
    }
    return ends;
}

// The heads of the accepted records' keys and their numbers, in record order. A big table's
// parts gather side by side, each into the stretch of the arrays its records would fill were
// none left out; the stretches then close up. Only mapped records may be read by several
// threads, and a caller's filter may keep a state of its own: otherwise one part.
void Order::gatherShortKeys(Table& table, const Filter& accept, LargeVector<std::uint64_t>& words,
                            LargeVector<std::uint32_t>& recnos) const {
    const std::uint32_t count = table.recordCount();
    words.resize(count);
    recnos.resize(count);
    const unsigned parts = !accept && count <= table.mappedRecordCount() ? partsFor(count) : 1;
    struct Stretch {
        std::uint32_t begin = 0, end = 0;
    };
    std::vector<Stretch> stretches(parts);
    inParts(count, parts, [&](unsigned part, std::uint32_t begin, std::uint32_t end) {
        char key[kHeadBytes]{};
        std::uint32_t at = begin;
        for (std::uint32_t r = begin + 1; r <= end; ++r) {
            const std::string_view rec = table.record(r);
            if (!accepts(rec) || (accept && !accept(r, rec))) continue;
            key_.encode(rec, r, key, table.path());
            words[at] = headOf(key, key_.width);
            recnos[at++] = r;
        }
        stretches[part] = {begin, at};
    });
    std::size_t size = 0;
    for (const Stretch& s : stretches) {
        if (size != s.begin) {
            std::copy(words.begin() + s.begin, words.begin() + s.end, words.begin() + size);
            std::copy(recnos.begin() + s.begin, recnos.begin() + s.end, recnos.begin() + size);
        }
        size += s.end - s.begin;
    }
    words.resize(size);
    recnos.resize(size);
}

// Keys of at most eight bytes met in record order, the usual date order: each entry is sorted as
// one word, the varying bits of its head above its record number, and the sorted words give the
// order's arrays in place. A third of the memory of the general way, and fresh memory costs
// more to fault in than the sort.
void Order::buildShortKeys(Table& table, const Filter& accept) {
    LargeVector<std::uint64_t> words;
    LargeVector<std::uint32_t> recnos;
    gatherShortKeys(table, accept, words, recnos);
    const HeadBits heads(words);
    if (heads.bits() > 32) {
        LargeVector<BuildEntry> entries(words.size());
        for (std::size_t i = 0; i < words.size(); ++i)
            entries[i] = {words[i], recnos[i], 0};
        radixPasses(entries, 64, [](const BuildEntry& e) { return e.head; });
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = entries[i].head, recnos[i] = entries[i].recno;
    } else {
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = std::uint64_t{heads.gather(words[i])} << 32 | recnos[i];
        radixPasses(words, heads.bits(), [](std::uint64_t w) { return w >> 32; });
        for (std::size_t i = 0; i < words.size(); ++i) {
            recnos[i] = static_cast<std::uint32_t>(words[i]);
            words[i] = heads.scatter(static_cast<std::uint32_t>(words[i] >> 32));
        }
    }
    if (unique_) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (kept > 0 && words[kept - 1] == words[i]) continue;
            words[kept] = words[i], recnos[kept] = recnos[i];
            ++kept;
        }
        words.resize(kept);
        recnos.resize(kept);
    }
    heads_ = std::move(words);
    recnos_ = std::move(recnos);
    tails_.clear();
}

void Order::buildEntries(Table& table, const Filter& accept,
                         const std::vector<std::uint32_t>* visit) {
    const auto width = static_cast<std::size_t>(key_.width);
    const std::size_t tail = width > kHeadBytes ? width - kHeadBytes : 0;
    using Entry = BuildEntry;
    LargeVector<Entry> entries;
    bool recordOrder = true;  // visited in ascending record numbers
    std::string tails, key(width, '\0');
    const std::uint32_t count = table.recordCount();
    const std::size_t total = visit ? visit->size() : count;
    entries.reserve(total);
    for (std::size_t i = 0; i < total; ++i) {
        const std::uint32_t r = visit ? (*visit)[i] : static_cast<std::uint32_t>(i + 1);
        const std::string_view rec = table.record(r);
        if (!accepts(rec) || (accept && !accept(r, rec))) continue;
        key_.encode(rec, r, key.data(), table.path());
        recordOrder = recordOrder && (entries.empty() || entries.back().recno < r);
        entries.push_back(
            {headOf(key.data(), key_.width), r, static_cast<std::uint32_t>(entries.size())});
        if (tail) tails.append(key, kHeadBytes, tail);
    }
    auto less = [&](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        if (tail) {
            const int c = std::memcmp(&tails[a.index * tail], &tails[b.index * tail], tail);
            if (c != 0) return c < 0;
        }
        return a.recno < b.recno;
    };
    if (tail == 0 && recordOrder)
        radixSortByHead(entries);  // equal heads keep record order: the same result, faster
    else
        std::sort(entries.begin(), entries.end(), less);
    heads_.clear();
    recnos_.clear();
    tails_.clear();
    heads_.reserve(entries.size());
    recnos_.reserve(entries.size());
    for (const Entry& e : entries) {
        const char* t = tail ? &tails[e.index * tail] : nullptr;
        if (unique_ && !heads_.empty() && heads_.back() == e.head &&
            (!tail || std::memcmp(&tails_[tails_.size() - tail], t, tail) == 0))
            continue;
        heads_.push_back(e.head);
        recnos_.push_back(e.recno);
        if (tail) tails_.append(t, tail);
    }
}

void Order::keyAt(std::size_t position, char* out) const {
    const auto width = static_cast<std::size_t>(key_.width);
    char head[kHeadBytes];
    putBigEndian(heads_[position], kHeadBytes, head);
    std::memcpy(out, head, std::min(width, kHeadBytes));
    if (width > kHeadBytes)
        std::memcpy(out + kHeadBytes, &tails_[position * (width - kHeadBytes)], width - kHeadBytes);
}

int Order::compareAt(std::size_t position, const char* key, std::uint32_t recno) const {
    const std::uint64_t head = headOf(key, key_.width);
    if (heads_[position] != head) return heads_[position] < head ? -1 : 1;
    const auto width = static_cast<std::size_t>(key_.width);
    if (width > kHeadBytes) {
        const std::size_t tail = width - kHeadBytes;
        const int c = std::memcmp(&tails_[position * tail], key + kHeadBytes, tail);
        if (c != 0) return c;
    }
    if (recnos_[position] != recno) return recnos_[position] < recno ? -1 : 1;
    return 0;
}

std::size_t Order::lowerBound(std::string_view record, std::uint32_t recno,
                              const std::string& file) const {
    std::string key(static_cast<std::size_t>(key_.width), '\0');
    key_.encode(record, recno, key.data(), file);
    std::size_t lo = 0, hi = size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (compareAt(mid, key.data(), recno) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

std::optional<std::size_t> Order::find(std::string_view record, std::uint32_t recno,
                                       const std::string& file) const {
    const std::size_t at = lowerBound(record, recno, file);
    if (at < size() && recnos_[at] == recno) return at;
    return std::nullopt;
}

void Order::insertAt(std::size_t position, const char* key, std::uint32_t recno) {
    heads_.insert(heads_.begin() + static_cast<std::ptrdiff_t>(position), headOf(key, key_.width));
    recnos_.insert(recnos_.begin() + static_cast<std::ptrdiff_t>(position), recno);
    const auto width = static_cast<std::size_t>(key_.width);
    if (width > kHeadBytes)
        tails_.insert(position * (width - kHeadBytes), key + kHeadBytes, width - kHeadBytes);
}

void Order::eraseAt(std::size_t position) {
    heads_.erase(heads_.begin() + static_cast<std::ptrdiff_t>(position));
    recnos_.erase(recnos_.begin() + static_cast<std::ptrdiff_t>(position));
    const auto width = static_cast<std::size_t>(key_.width);
    if (width > kHeadBytes) tails_.erase(position * (width - kHeadBytes), width - kHeadBytes);
}

bool Order::hasKey(const char* key) const {
    std::size_t lo = 0, hi = size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (compareAt(mid, key, 0) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == size()) return false;
    std::string found(static_cast<std::size_t>(key_.width), '\0');
    keyAt(lo, found.data());
    return std::memcmp(found.data(), key, found.size()) == 0;
}

void Order::insertRecord(Table& table, std::uint32_t recno, std::string_view record) {
    if (!accepts(record)) return;
    std::string key(static_cast<std::size_t>(key_.width), '\0');
    key_.encode(record, recno, key.data(), table.path());
    if (unique_ && hasKey(key.data())) return;
    insertAt(lowerBound(record, recno, table.path()), key.data(), recno);
}

// A unique order lost the entry of `key`: the first other record with that key takes its place.
void Order::refillUnique(Table& table, const std::string& key) {
    if (hasKey(key.data())) return;
    std::string candidate(key.size(), '\0');
    for (std::uint32_t r = 1; r <= table.recordCount(); ++r) {
        const std::string_view rec = table.record(r);
        if (!accepts(rec)) continue;
        key_.encode(rec, r, candidate.data(), table.path());
        if (candidate == key) {
            insertRecord(table, r, table.record(r));
            return;
        }
    }
}

void Order::added(Table& table, std::uint32_t recno) {
    if (waiting_) {
        ++changes_;
        return;
    }
    insertRecord(table, recno, table.record(recno));
    ++changes_;
    updateScope();
}

void Order::addedRange(Table& table, std::uint32_t first, std::uint32_t last) {
    if (waiting_) {
        ++changes_;
        return;
    }
    if (unique_) {
        for (std::uint32_t r = first; r <= last; ++r)
            insertRecord(table, r, table.record(r));
    } else {
        mergeAppended(table, first, last);
    }
    ++changes_;
    updateScope();
}

void Order::droppedAfter(std::uint32_t count) {
    if (waiting_) {
        ++changes_;
        return;
    }
    const auto width = static_cast<std::size_t>(key_.width);
    const std::size_t tail = width > kHeadBytes ? width - kHeadBytes : 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size(); ++i) {
        if (recnos_[i] > count) continue;
        heads_[kept] = heads_[i];
        recnos_[kept] = recnos_[i];
        if (tail > 0) std::memmove(&tails_[kept * tail], &tails_[i * tail], tail);
        ++kept;
    }
    heads_.resize(kept);
    recnos_.resize(kept);
    tails_.resize(kept * tail);
    ++changes_;
    updateScope();
}

void Order::mergeAppended(Table& table, std::uint32_t first, std::uint32_t last) {
    const auto width = static_cast<std::size_t>(key_.width);
    const std::size_t tail = width > kHeadBytes ? width - kHeadBytes : 0;
    struct Fresh {
        std::string key;
        std::uint32_t recno;
    };
    std::vector<Fresh> fresh;
    for (std::uint32_t r = first; r <= last; ++r) {
        const std::string_view record = table.record(r);
        if (!accepts(record)) continue;
        std::string key(width, '\0');
        key_.encode(record, r, key.data(), table.path());
        fresh.push_back({std::move(key), r});
    }
    // Equal keys keep record order: the stable sort keeps it among the new records, and every
    // new record comes after the old ones with its key.
    std::stable_sort(fresh.begin(), fresh.end(),
                     [](const Fresh& a, const Fresh& b) { return a.key < b.key; });
    LargeVector<std::uint64_t> heads;
    LargeVector<std::uint32_t> recnos;
    std::string tails;
    heads.reserve(size() + fresh.size());
    recnos.reserve(size() + fresh.size());
    tails.reserve((size() + fresh.size()) * tail);
    std::size_t from = 0;
    const auto keepOld = [&](std::size_t to) {
        heads.insert(heads.end(), heads_.begin() + static_cast<std::ptrdiff_t>(from),
                     heads_.begin() + static_cast<std::ptrdiff_t>(to));
        recnos.insert(recnos.end(), recnos_.begin() + static_cast<std::ptrdiff_t>(from),
                      recnos_.begin() + static_cast<std::ptrdiff_t>(to));
        tails.append(tails_, from * tail, (to - from) * tail);
        from = to;
    };
    for (const Fresh& entry : fresh) {
        std::size_t lo = from, hi = size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (compareAt(mid, entry.key.data(), entry.recno) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        keepOld(lo);
        heads.push_back(headOf(entry.key.data(), key_.width));
        recnos.push_back(entry.recno);
        if (tail > 0) tails.append(entry.key, kHeadBytes, tail);
    }
    keepOld(size());
    heads_ = std::move(heads);
    recnos_ = std::move(recnos);
    tails_ = std::move(tails);
}

void Order::changed(Table& table, std::uint32_t recno, std::string_view before) {
    if (waiting_) {
        ++changes_;
        return;
    }
    std::string oldKey(static_cast<std::size_t>(key_.width), '\0');
    key_.encode(before, recno, oldKey.data(), table.path());
    const std::size_t at = lowerBound(before, recno, table.path());
    const bool had = at < size() && compareAt(at, oldKey.data(), recno) == 0;
    if (had) eraseAt(at);
    insertRecord(table, recno, table.record(recno));
    if (had && unique_) refillUnique(table, oldKey);
    ++changes_;
    updateScope();
}

void Order::setScope(std::optional<std::string> top, std::optional<std::string> bottom) {
    topText_ = std::move(top);
    bottomText_ = std::move(bottom);
    top_ = topText_ ? std::optional(key_.encodeScope(*topText_)) : std::nullopt;
    bottom_ = bottomText_ ? std::optional(key_.encodeScope(*bottomText_)) : std::nullopt;
    updateScope();
}

void Order::updateScope() {
    std::string key(static_cast<std::size_t>(key_.width), '\0');
    // Compares the entry's key with a scope value over the value's length (a text prefix).
    auto compare = [&](std::size_t position, const std::string& scope) {
        keyAt(position, key.data());
        const std::size_t n = std::min(key.size(), scope.size());
        const int c = std::memcmp(key.data(), scope.data(), n);
        if (c != 0) return c;
        return scope.size() > key.size() ? -1 : 0;
    };
    auto partition = [&](auto&& before) {
        std::size_t lo = 0, hi = size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (before(mid))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    first_ = top_ ? partition([&](std::size_t i) { return compare(i, *top_) < 0; }) : 0;
    last_ = bottom_ ? partition([&](std::size_t i) { return compare(i, *bottom_) <= 0; }) : size();
    last_ = std::max(first_, last_);
}

void Order::serialize(std::string& out) const {
    putU(out, name_.size(), 2);
    out += name_;
    putU(out, key_.text.size(), 2);
    out += key_.text;
    putU(out, conditionText_.size(), 2);
    out += conditionText_;
    putU(out, unique_ ? 1 : 0, 1);
    putU(out, derived_ ? 1 : 0, 1);
    putU(out, static_cast<std::uint64_t>(key_.width), 2);
    putU(out, waiting_ ? kUncounted : size(), 4);
    if (derived_) return;
    const auto width = static_cast<std::size_t>(key_.width);
    std::size_t at = out.size();
    out.resize(at + size() * (width + 4));
    for (std::size_t i = 0; i < size(); ++i, at += width + 4) {
        keyAt(i, &out[at]);
        for (int b = 0; b < 4; ++b)
            out[at + width + static_cast<std::size_t>(b)] =
                static_cast<char>(recnos_[i] >> (8 * b));
    }
}

Order Order::deserialize(std::string_view& in, Table& table, const std::string& file) {
    std::string name = takeText(in, file);
    std::string keyText = takeText(in, file);
    std::string condition = takeText(in, file);
    const bool unique = takeU(in, 1, file) == 1;
    const bool derived = takeU(in, 1, file) == 1;
    const auto width = static_cast<int>(takeU(in, 2, file));
    const std::uint64_t count = takeU(in, 4, file);
    KeySpec key;
    try {
        key = KeySpec::parse(keyText, table.fields());
    } catch (const DbError&) {
        throw corruptionError(file, "unknown key");
    }
    if (derived) {
        if (width != key.width) throw corruptionError(file, "bad order");
        Order order(std::move(name), std::move(key), std::move(condition), unique);
        order.build(table, {}, nullptr);
        if (count != kUncounted && order.size() != count)
            throw corruptionError(file, "index does not match the table");
        order.markDerived();
        return order;
    }
    const std::uint64_t entryBytes = static_cast<std::uint64_t>(width) + 4;
    if (width != key.width || count * entryBytes > in.size())
        throw corruptionError(file, "bad order");
    Order order(std::move(name), std::move(key), std::move(condition), unique);
    std::string own(static_cast<std::size_t>(width), '\0');
    const std::uint32_t records = table.recordCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string_view stored = in.substr(0, static_cast<std::size_t>(width));
        in.remove_prefix(static_cast<std::size_t>(width));
        const auto recno = static_cast<std::uint32_t>(takeU(in, 4, file));
        if (recno < 1 || recno > records) throw corruptionError(file, "record number out of range");
        const std::string_view rec = table.record(recno);
        order.key_.encode(rec, recno, own.data(), table.path());
        const bool sorted =
            order.size() == 0 || order.compareAt(order.size() - 1, stored.data(), recno) < 0;
        if (own != stored || !sorted || !order.accepts(rec))
            throw corruptionError(file, "index does not match the table");
        order.insertAt(order.size(), stored.data(), recno);
    }
    order.updateScope();
    return order;
}

}  // namespace zup::support::storage
