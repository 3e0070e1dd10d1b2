#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/storage/dbf_table.h"
#include "support/storage/large_allocator.h"

namespace zup::support::storage {

// What an order sorts by. Keys are turned into bytes that sort with memcmp: character, date
// and logical fields as stored, numbers as a biased big-endian integer of their smallest unit,
// record numbers big-endian, the constant key as nothing at all.
struct KeySpec {
    enum class Kind { Field, RecordNumber, Constant };
    Kind kind = Kind::Constant;
    int field = -1;
    char type = 'C';
    int decimals = 0;
    int width = 0;  // of the encoded key
    int fieldOffset = 0;
    int fieldWidth = 0;
    std::string text{};

    // A field name (any case, "FIELD -> " already removed), "RECNO()" or ".T.". Throws a DbError
    // (argument) for any other text.
    static KeySpec parse(std::string_view text, const std::vector<Field>& fields);
    // Writes the `width` key bytes of a record; the corruption error for an unreadable number.
    void encode(std::string_view record, std::uint32_t recno, char* out,
                const std::string& file) const;
    // The bytes a scope value compares as: shorter than the key for a text prefix.
    std::string encodeScope(std::string_view value) const;
};

// A sorted array of (key, record number) with its condition and scope. Equal keys keep record
// order. Position i runs from 0 to size() - 1.
class Order {
  public:
    using Filter = std::function<bool(std::uint32_t recno, std::string_view record)>;

    Order(std::string name, KeySpec key, std::string conditionText, bool unique);

    const std::string& name() const { return name_; }
    const KeySpec& key() const { return key_; }
    const std::string& conditionText() const { return conditionText_; }
    bool unique() const { return unique_; }

    // Fills the order from `visit` (every record when null) with the records the stored
    // condition and `accept` let through.
    void build(Table& table, const Filter& accept, const std::vector<std::uint32_t>* visit);

    std::size_t size() const { return recnos_.size(); }
    std::uint32_t recnoAt(std::size_t position) const { return recnos_[position]; }
    // The first position whose entry is not before (key of record, recno).
    std::size_t lowerBound(std::string_view record, std::uint32_t recno,
                           const std::string& file) const;
    // The position of the record's entry, or nullopt when the order does not hold it.
    std::optional<std::size_t> find(std::string_view record, std::uint32_t recno,
                                    const std::string& file) const;

    // Keep the order true to the table: a record was added, or changed from `before`.
    void added(Table& table, std::uint32_t recno);
    // Records `first` to `last` were appended, all after every record the order holds: their
    // entries go in with one merge, where one insertion each would move the whole order each
    // time (a statement of ten thousand rows into a million movements).
    void addedRange(Table& table, std::uint32_t first, std::uint32_t last);
    // The records after `count` are gone (appends dropped): their entries go, in one pass.
    void droppedAfter(std::uint32_t count);
    void changed(Table& table, std::uint32_t recno, std::string_view before);

    // Scope limits as key values in the field's own form; nullopt leaves that end open.
    void setScope(std::optional<std::string> top, std::optional<std::string> bottom);
    const std::optional<std::string>& topScope() const { return topText_; }
    const std::optional<std::string>& bottomScope() const { return bottomText_; }
    // Positions [first, last) inside the scope, kept up to date so that reading them is O(1).
    std::size_t scopeFirst() const { return first_; }
    std::size_t scopeLast() const { return last_; }

    // Our index file's bytes of this order, and the order read back from them (checked against
    // the table; the corruption error naming `file` when anything disagrees).
    void serialize(std::string& out) const;
    static Order deserialize(std::string_view& in, Table& table, const std::string& file);

    std::uint64_t changes() const { return changes_; }
    // The entries follow from the table, the key and the stored condition alone (no filter or
    // visit list was given to the build): the index file then holds none, and reading it builds
    // the order again from the table.
    void markDerived() { derived_ = true; }
    bool derived() const { return derived_; }
    // A derived order may wait, empty, until something reads its entries, and is then filled by
    // `build` from the table as it stands: an open that only sums the table never sorts it. While
    // it waits, the table's changes ask nothing of it.
    void wait();
    bool waiting() const { return waiting_; }
    // Whether `end` can answer for this order: it waits, has no scope and short keys, and is not
    // unique (a unique order's hidden first record would hide its key).
    bool canFindEnds() const {
        return waiting_ && !top_ && !bottom_ && !unique_ && key_.width <= 8;
    }
    // The record a walk of the filled order meets first (direction > 0) or last, deleted records
    // hidden or not; nullopt when there is none. One pass over the keys finds both ends, kept
    // until the order hears of a change: an open goes to the top and then to the bottom.
    std::optional<std::uint32_t> end(Table& table, int direction, bool hideDeleted) const;

  private:
    bool accepts(std::string_view record) const {
        return !forNotDeleted_ || record.empty() || record[0] != '*';
    }
    int compareAt(std::size_t position, const char* key, std::uint32_t recno) const;
    void keyAt(std::size_t position, char* out) const;
    void insertAt(std::size_t position, const char* key, std::uint32_t recno);
    void eraseAt(std::size_t position);
    bool hasKey(const char* key) const;
    void refillUnique(Table& table, const std::string& key);
    void insertRecord(Table& table, std::uint32_t recno, std::string_view record);
    void mergeAppended(Table& table, std::uint32_t first, std::uint32_t last);
    void buildShortKeys(Table& table, const Filter& accept);
    void gatherShortKeys(Table& table, const Filter& accept, LargeVector<std::uint64_t>& words,
                         LargeVector<std::uint32_t>& recnos) const;
    void buildEntries(Table& table, const Filter& accept, const std::vector<std::uint32_t>* visit);
    void updateScope();

    std::string name_;
    KeySpec key_;
    std::string conditionText_;
    bool unique_ = false;
    bool forNotDeleted_ = false;        // the stored condition keeps deleted records out
    LargeVector<std::uint64_t> heads_;  // first 8 key bytes, big-endian
    std::string tails_;                 // the rest of each key, (width - 8) bytes per entry
    LargeVector<std::uint32_t> recnos_;
    std::optional<std::string> topText_{}, bottomText_{};  // as given
    std::optional<std::string> top_{}, bottom_{};          // encoded
    std::size_t first_ = 0, last_ = 0;
    std::uint64_t changes_ = 0;
    bool derived_ = false;
    bool waiting_ = false;
    struct Ends {
        std::uint64_t changes = 0;
        bool hideDeleted = false;
        std::optional<std::uint32_t> first{}, last{};
    };
    Ends findEnds(Table& table, bool hideDeleted) const;
    mutable std::optional<Ends> ends_{};
};

}  // namespace zup::support::storage
