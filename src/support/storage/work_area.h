#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/storage/dbf_table.h"
#include "support/storage/index_file.h"
#include "support/storage/record_parts.h"
#include "support/storage/record_view.h"

namespace zup::support {

// The condition of the next order built in an area.
struct OrderCondition {
    std::string conditionText{};  // stored with the order; "!DELETED()" keeps deleted records out
    RecordPredicate whileBuilding{};  // asked of every record while building only
    bool fromCurrentOrder = false;    // visit only what the controlling order reaches in scope
    // Sorted at the build, not when first walked: for a caller about to walk it all, who would
    // otherwise pay for a pass that only finds its ends first.
    bool sortedAtOnce = false;
};

// Which state of its table an area holds: another opening or a change made through it gives
// another version, so a figure computed from equal versions is still right.
struct TableVersion {
    std::uint64_t opening = 0;
    std::uint64_t changes = 0;
    bool operator==(const TableVersion&) const = default;
};

// One work area: a number, an alias, and when in use an open table with its index files, its
// controlling order and the record pointer. Orders are numbered from 1 across the open index
// files in opening order; 0 is the natural (record-number) order. Records deleted while the
// process-wide setting hides them are skipped by every move except goTo.
class WorkArea {
  public:
    explicit WorkArea(int number) : number_(number) {}
    ~WorkArea();
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    int number() const { return number_; }
    const std::string& alias() const { return alias_; }
    bool used() const { return table_ != nullptr; }
    const std::string& tablePath() const;
    bool shared() const;
    bool readOnly() const;
    TableVersion version() const;

    // Opens the table at `path` (already in its on-disk form) under `alias`, positioned on the
    // first record. Throws DbError as Table::open does. Closes whatever the area held before.
    void open(const std::string& path, const std::string& alias, storage::TableOpenOptions options);
    // Commits, releases the locks, closes the index files and the table, and deletes the index
    // files this area built.
    void close();

    // Record pointer.
    void goTop();
    void goBottom();
    void skip(long count = 1);
    void goTo(std::uint32_t recno);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    std::uint32_t recno() const { return recno_; }
    std::uint32_t lastRec() const;

    // The current record; all blanks at end of file.
    RecordView record() const;
    // Record `recno` (1 to lastRec()), wherever the pointer is.
    RecordView recordAt(std::uint32_t recno) const;
    // Visits, in record order, every record the process-wide setting does not hide, leaving the
    // record pointer and the order alone: the one pass of a balance or a total over the whole
    // table, at the speed the file is read.
    template <typename Visit>
    void forEachShown(Visit&& visit);
    // The same pass cut into `parts` that run side by side, each on a thread of its own:
    // `visit(part, record)`, every record of a part before those of the next, each part's in
    // record order; a visit touches only what its part owns. The first failing part's error is
    // thrown once all have ended. `passParts()` is how many parts the table is worth.
    unsigned passParts() const;
    template <typename Visit>
    void forEachShownInParts(unsigned parts, Visit&& visit);
    bool deleted() const { return record().deleted(); }
    int fieldIndex(std::string_view name) const;
    const std::vector<storage::Field>& fields() const;

    // Field writes on the current record (nothing happens at end of file). Text is stored as the
    // given bytes, cut or padded with blanks to the width. A value too wide for a numeric field
    // throws a DbError (data width). The record is written whole when the pointer leaves it or at
    // commit.
    void setText(std::string_view field, std::string_view bytes);
    void setDate(std::string_view field, Date value);
    void setAmount(std::string_view field, Amount value);
    void setNumber(std::string_view field, double value);
    void setLogical(std::string_view field, bool value);
    void setDeleted(bool deleted);

    // Appends a blank record and makes it current; other processes see it from the commit on.
    // Throws the append-lock error (default action allowed) when another process holds the
    // append lock (it is held from an append to its commit).
    void appendBlank();
    // Between these two, the records appended (and the changes made to them) reach the orders
    // only at the end, in one merge: many appends in a row then cost one pass over each order
    // instead of one each. The orders do not hold those records in between, so nothing should
    // move by order there. `releaseOrders` runs whatever happened in between.
    void holdOrders();
    void releaseOrders();
    // Forgets the records appended since the last commit (Table::dropAppended), in the orders
    // too, and goes to the last record.
    void dropAppended();
    void commit();
    // Removes the deleted records (exclusive opens only) and rebuilds the open orders from their
    // keys and stored conditions; positioned on the first record.
    void pack();

    bool tryLockRecord();  // the current record; the area's other locks are released first
    bool tryLockFile();
    void unlock();

    // Orders.
    void setCondition(OrderCondition condition) { nextCondition_ = std::move(condition); }
    // Builds an order into `indexPath` (replacing that file, or adding the order to it when it is
    // open here), makes it controlling and goes to the top. An empty name takes the file's base
    // name. The condition set before is used and forgotten.
    void buildOrder(const std::string& indexPath, std::string orderName, std::string_view keyText,
                    bool unique);
    // The orders built from now on, until the table closes, stay in memory and are never
    // written: the table is on media the program cannot write to.
    void keepOrdersInMemory() { ordersInMemory_ = true; }
    // Opens one more index file (its first order controls when none did).
    void addIndexFile(const std::string& indexPath);
    // Closes every index file; natural order.
    void closeIndexFiles();
    int orderCount() const;
    int controllingOrder() const { return controlling_; }
    // Order number of `name` (case-insensitive), 0 when there is none.
    int orderNumber(std::string_view name) const;
    void setOrder(int number);
    std::string orderName(int number) const;
    std::string orderKey(int number) const;
    // Full path of the index file holding order `number`, empty when there is none.
    std::string orderFile(int number) const;
    std::vector<std::string> indexFiles() const;

    // Scope of the controlling order, as key values ("YYYYMMDD" for dates, text prefixes for
    // character keys, plain numbers for numeric keys); nullopt leaves an end open.
    void setScope(std::optional<std::string> top, std::optional<std::string> bottom);
    std::optional<std::string> topScope() const;
    std::optional<std::string> bottomScope() const;
    // Keys of the controlling order inside its scope, and the record of row k (from 0) of them:
    // both O(1). Without an order: every record, row k being record k + 1.
    std::size_t keyCount() const;
    std::uint32_t recnoAtRow(std::size_t row) const;
    // The row (from 0, within the scope) of the current record; nullopt at end of file or when
    // the record is outside the scope. O(log n).
    std::optional<std::size_t> rowOfCurrent() const;
    // Where record `recno` comes in a walk from the top (rows compare as the walk meets them);
    // nullopt when the walk does not meet it (hidden, outside the order, its condition or its
    // scope). O(log n).
    std::optional<std::size_t> walkPosition(std::uint32_t recno) const;
    // Visits the records a walk from the top meets at rows [first, end) of the controlling
    // order's scope, cut into `parts` runs of rows that go side by side, each on a thread of its
    // own: `visit(part, record)`, each part's records in walk order, every part's rows before
    // those of the next. The record pointer stays. A table holding records that are not mapped
    // is walked on this thread alone; `walkParts()` says how many parts the walk is worth.
    unsigned walkParts() const;
    template <typename Visit>
    void forEachWalkedInParts(std::size_t first, std::size_t end, unsigned parts, Visit&& visit);

    // Told the number of every record changed or added through this area, and 0 when every
    // record may have moved or changed (a pack, another table opened). Returns an id for
    // removeChangeListener.
    using ChangeListener = std::function<void(std::uint32_t recno)>;
    int addChangeListener(ChangeListener listener);
    void removeChangeListener(int id);

  private:
    storage::Order* activeOrder() const;
    // An order's records lie anywhere in the file: a forward walk asks for the one it reaches
    // this many steps on, so that reading it does not wait on memory.
    static constexpr std::size_t kWalkAhead = 16;
    storage::Order* orderAt(int number) const;
    void leaveRecord();
    bool goToEndOfWaitingOrder(int direction);
    bool hidden(std::uint32_t recno) const;
    // Goes to the first record from `from` on that the setting does not hide, or to end of file.
    void moveToShown(std::uint32_t from);
    void afterChange(std::uint32_t recno, const std::string& before);
    void afterDrop(std::uint32_t before);
    void tellListeners(std::uint32_t recno) const;
    void settle(std::size_t position, int direction);
    std::size_t positionInOrder() const;
    void setEof();
    std::vector<std::uint32_t> visitList();

    int number_;
    std::string alias_;
    std::unique_ptr<storage::Table> table_;
    std::uint64_t opening_ = 0;
    std::vector<storage::IndexFile> indexFiles_;
    std::vector<std::string> ownedFiles_;
    struct Closed {
        storage::IndexFile file;
        std::uint64_t tableChanges = 0;
        std::string identity;
    };
    std::map<std::string, Closed> closed_;
    bool ordersInMemory_ = false;
    int controlling_ = 0;
    std::uint32_t recno_ = 1;
    mutable std::size_t positionHint_ = 0;  // where the current record was last found in an order
    bool eof_ = true;
    bool bof_ = true;
    std::string blank_;
    OrderCondition nextCondition_;
    bool holdingOrders_ = false;
    std::uint32_t heldFrom_ = 0;  // the first record appended while the orders wait; 0 for none
    std::vector<std::pair<int, ChangeListener>> listeners_;
    int nextListener_ = 0;
};

bool deletedHidden();

template <typename Visit>
void WorkArea::forEachShown(Visit&& visit) {
    if (!table_) return;
    table_->flush();
    const std::uint32_t last = lastRec();
    const bool hide = deletedHidden();
    for (std::uint32_t r = 1; r <= last; ++r) {
        const std::string_view bytes = table_->record(r);
        if (!(hide && bytes[0] == '*'))
            visit(RecordView(table_->fields(), bytes, r, table_->path()));
    }
}

template <typename Visit>
void WorkArea::forEachShownInParts(unsigned parts, Visit&& visit) {
    if (!table_) return;
    table_->flush();
    const std::uint32_t last = lastRec();
    // Only mapped records may be read by several threads; the rest go last, on this one.
    const std::uint32_t mapped = std::min(last, table_->mappedRecordCount());
    const bool hide = deletedHidden();
    const auto visitRange = [&](unsigned part, std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t r = first; r < end; ++r) {
            const std::string_view bytes = table_->record(r);
            if (!(hide && bytes[0] == '*'))
                visit(part, RecordView(table_->fields(), bytes, r, table_->path()));
        }
    };
    storage::inParts(mapped, parts, [&](unsigned part, std::uint32_t begin, std::uint32_t end) {
        visitRange(part, begin + 1, end + 1);
    });
    visitRange(parts - 1, mapped + 1, last + 1);
}

template <typename Visit>
void WorkArea::forEachWalkedInParts(std::size_t first, std::size_t end, unsigned parts,
                                    Visit&& visit) {
    if (!table_ || first >= end) return;
    table_->flush();
    if (lastRec() > table_->mappedRecordCount()) parts = 1;
    const bool hide = deletedHidden();
    // Settled here: an order still to be filled is filled by this thread, before any other reads.
    const storage::Order* order = activeOrder();
    const std::size_t base = order ? order->scopeFirst() : 0;
    const auto rows = static_cast<std::uint32_t>(end - first);
    storage::inParts(rows, parts, [&](unsigned part, std::uint32_t begin, std::uint32_t stop) {
        for (std::size_t row = first + begin; row < first + stop; ++row) {
            const auto recno =
                order ? order->recnoAt(base + row) : static_cast<std::uint32_t>(row + 1);
            if (order && row + kWalkAhead < first + stop)
                table_->prefetch(order->recnoAt(base + row + kWalkAhead));
            const std::string_view bytes = table_->record(recno);
            if (!(hide && bytes[0] == '*'))
                visit(part, RecordView(table_->fields(), bytes, recno, table_->path()));
        }
    });
}

}  // namespace zup::support
