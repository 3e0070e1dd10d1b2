/*
 * Keeps one open table with its index files, the number of the controlling order and a record
 * pointer with end and start flags. Every move asks activeOrder for the controlling order, which
 * fills a waiting order on first use, then walks positions in that order through settle, or record
 * numbers through moveToShown, past hidden deleted records. Writes go to the table and then to
 * every order and change listener through afterChange. Appends reach the orders at once, or,
 * between holdOrders and releaseOrders, in one merge from heldFrom_. Closed index files are kept
 * in closed_ and reused on reopening when neither the table nor the file has changed since.
 */
#include "support/storage/work_area.h"

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <filesystem>

#include "support/storage/errors.h"
#include "support/storage/work_areas.h"
#include "support/text.h"

namespace zup::support {

using storage::Field;
using storage::IndexFile;
using storage::Order;

namespace {

// What tells our own index file apart from one changed behind our back.
std::string fileIdentity(const std::string& path) {
    // Inode, size and modification time to the nanosecond; a rewrite of the file by anyone changes
    // at least the time.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// An unused area returns references to these, so they must be objects that outlive the call.
const std::string kNoPath;
const std::vector<Field> kNoFields;

}  // namespace

WorkArea::~WorkArea() {
    try {
        close();
    } catch (const std::exception&) {
        // Closing at teardown has nobody left to tell; the table itself is consistent.
    }
}

const std::string& WorkArea::tablePath() const {
    return table_ ? table_->path() : kNoPath;
}
bool WorkArea::shared() const {
    return table_ && table_->shared();
}
bool WorkArea::readOnly() const {
    return table_ && table_->readOnly();
}
const std::vector<Field>& WorkArea::fields() const {
    return table_ ? table_->fields() : kNoFields;
}

// Closing first commits, unlocks and deletes the owned index files of whatever was open. Listeners
// get 0 because every record may differ.
void WorkArea::open(const std::string& path, const std::string& alias,
                    storage::TableOpenOptions options) {
    close();
    table_ = storage::Table::open(path, options);
    tellListeners(0);
    // One counter for all areas: every opening gets a number of its own, starting at 1, so no open
    // area's version equals that of an unused one.
    static std::uint64_t openings = 0;
    opening_ = ++openings;
    alias_ = alias;
    const Field& last = table_->fields().back();
    // Blanks up to the end of the last field; record() at end of file reads them as an empty
    // record.
    blank_.assign(static_cast<std::size_t>(last.offset + last.width), ' ');
    goTop();
}

void WorkArea::close() {
    if (!table_) return;
    // The commit comes while the locks are still held, so other processes never see a half-written
    // state unlocked.
    table_->commit();
    table_->unlockAll();
    indexFiles_.clear();
    // Kept copies describe this table's records and must not be reused for the next one.
    closed_.clear();
    table_.reset();
    for (const std::string& path : ownedFiles_)
        storage::fileLayer().remove(path);
    ownedFiles_.clear();
    ordersInMemory_ = false;
    alias_.clear();
    controlling_ = 0;
    recno_ = 1;
    eof_ = bof_ = true;
}

std::uint32_t WorkArea::lastRec() const {
    return table_ ? table_->recordCount() : 0;
}

unsigned WorkArea::passParts() const {
    return table_ ? storage::partsFor(table_->mappedRecordCount()) : 1;
}

// The first byte of a record is its deletion mark; the setting is read on every call here.
bool WorkArea::hidden(std::uint32_t recno) const {
    return deletedHidden() && table_->record(recno)[0] == '*';
}

// The balance and every scan of a list step through record order one record at a time: the
// setting is read once per move, not once per record passed.
void WorkArea::moveToShown(std::uint32_t from) {
    const std::uint32_t last = lastRec();
    const bool hide = deletedHidden();
    while (from <= last && hide && table_->record(from)[0] == '*')
        ++from;
    // For example, with 10 records of which 9 and 10 are hidden, moveToShown(9) steps to 11 and
    // ends at end of file with recno 11.
    if (from > last) {
        setEof();
        return;
    }
    recno_ = from;
    eof_ = bof_ = false;
}

void WorkArea::setEof() {
    // The start flag is left alone; callers that mean an empty walk set it themselves.
    recno_ = lastRec() + 1;
    eof_ = true;
}

// Numbers run across the files in order: with files of 2 and 3 orders, number 4 skips the first (n
// becomes 2) and gives the second file's second order. Zero, negative or too high numbers give
// nullptr.
Order* WorkArea::orderAt(int number) const {
    int n = number;
    for (const IndexFile& file : indexFiles_) {
        if (n <= static_cast<int>(file.orders.size()))
            return n >= 1 ? const_cast<Order*>(&file.orders[static_cast<std::size_t>(n - 1)])
                          : nullptr;
        n -= static_cast<int>(file.orders.size());
    }
    return nullptr;
}

// The controlling order, filled if it was waiting: whatever asks for it reads its entries.
Order* WorkArea::activeOrder() const {
    Order* order = controlling_ > 0 ? orderAt(controlling_) : nullptr;
    if (order && order->waiting()) {
        order->build(*table_, {}, nullptr);
        // Records appended while the orders are held go in when they are released.
        if (heldFrom_ != 0) order->droppedAfter(heldFrom_ - 1);
    }
    return order;
}

// A controlling order still waiting to be filled gives its first or last record from one pass
// over the keys: an open that never walks in order never sorts.
bool WorkArea::goToEndOfWaitingOrder(int direction) {
    const Order* order = controlling_ > 0 ? orderAt(controlling_) : nullptr;
    // A pass over the table would take in held appends that the orders must not hold yet, so then
    // the caller fills the order instead. True means the move is done.
    if (!order || !order->canFindEnds() || heldFrom_ != 0) return false;
    const auto end = order->end(*table_, direction, deletedHidden());
    if (end) {
        recno_ = *end;
        eof_ = bof_ = false;
    } else {
        setEof();
        // No record in the order is shown: both flags, as for an empty table.
        bof_ = true;
    }
    return true;
}

// A record is in an order at most once, so a remembered position that still holds it is its
// position, whatever was inserted or removed since: ordered walks need no search per step.
std::size_t WorkArea::positionInOrder() const {
    const Order* order = activeOrder();
    // At end of file the position is the end of the scope, just past the last row.
    if (eof_) return order->scopeLast();
    if (positionHint_ < order->size() && order->recnoAt(positionHint_) == recno_)
        return positionHint_;
    // For a record not in the order, lowerBound still gives where its key would go, which is the
    // next row.
    positionHint_ = order->lowerBound(table_->record(recno_), recno_, table_->path());
    return positionHint_;
}

// Moves from `position` in `direction` past hidden records; at either end of the scope the
// pointer goes to end of file (forward) or stays on the first record with BOF set (backward).
void WorkArea::settle(std::size_t position, int direction) {
    const Order* order = activeOrder();
    const std::size_t first = order->scopeFirst(), last = order->scopeLast();
    // Positions are indexes into the order and the scope is [first, last). A backward step from 0
    // wraps to the largest size_t, which fails the bound like any position past the scope.
    while (position >= first && position < last && hidden(order->recnoAt(position)))
        position = direction > 0 ? position + 1 : position - 1;
    if (position >= first && position < last) {
        recno_ = order->recnoAt(position);
        positionHint_ = position;
        eof_ = bof_ = false;
        if (direction > 0 && position + kWalkAhead < last)
            table_->prefetch(order->recnoAt(position + kWalkAhead));
    } else if (direction > 0) {
        setEof();
    } else {
        // Running out backward lands on the first shown row, with BOF set to say the step was
        // refused.
        goTop();
        bof_ = true;
    }
}

// The record left behind goes to the file whole; a shared table forgets what it read, so that the
// next record shows other processes' changes.
void WorkArea::leaveRecord() {
    table_->flush();
    if (table_->shared()) table_->forgetReadAhead();
}

void WorkArea::goTop() {
    if (!table_) return;
    leaveRecord();
    if (goToEndOfWaitingOrder(+1)) return;
    // Cleared before the move and set again at 414 only when nothing is shown: then both flags
    // hold.
    bof_ = false;
    if (const Order* order = activeOrder())
        settle(order->scopeFirst(), +1);
    else
        moveToShown(1);
    if (eof_) bof_ = true;
}

void WorkArea::goBottom() {
    if (!table_) return;
    leaveRecord();
    if (goToEndOfWaitingOrder(-1)) return;
    if (const Order* order = activeOrder()) {
        // An empty scope: nothing to settle on.
        if (order->scopeLast() == order->scopeFirst()) {
            setEof();
            bof_ = true;
            return;
        }
        settle(order->scopeLast() - 1, -1);
        // Settling backward ran out and went to the top, which set BOF: no row is shown, so the
        // bottom is end of file.
        if (bof_) setEof();
        return;
    }
    std::uint32_t r = lastRec();
    while (r >= 1 && hidden(r))
        --r;
    if (r < 1) {
        setEof();
        bof_ = true;
    } else {
        recno_ = r;
        eof_ = bof_ = false;
    }
}

void WorkArea::skip(long count) {
    if (!table_) return;
    leaveRecord();
    for (; count > 0 && !eof_; --count) {
        if (const Order* order = activeOrder()) {
            // The current record may lie before the scope; clamping to the first row makes the
            // step land inside it. When the row found holds the current record, the step passes
            // it; otherwise the row found is already the next record.
            std::size_t pos = std::max(positionInOrder(), order->scopeFirst());
            if (pos < order->size() && order->recnoAt(pos) == recno_) ++pos;
            settle(pos, +1);
        } else {
            moveToShown(recno_ + 1);
        }
    }
    for (; count < 0; ++count) {
        // A backward step from end of file lands on the last shown record and counts as one step.
        if (eof_) {
            goBottom();
            if (eof_) return;
            continue;
        }
        if (const Order* order = activeOrder()) {
            const std::size_t pos = positionInOrder();
            if (pos <= order->scopeFirst()) {
                goTop();
                bof_ = true;
                return;
            }
            settle(pos - 1, -1);
        } else {
            // From record 1 this gives 0, so the loop is skipped and the step stops at the top
            // with BOF.
            std::uint32_t r = recno_ - 1;
            while (r >= 1 && hidden(r))
                --r;
            if (r < 1) {
                goTop();
                bof_ = true;
                return;
            }
            recno_ = r;
        }
        // settle went to the top, so the remaining steps are not taken.
        if (bof_) return;
    }
}

void WorkArea::goTo(std::uint32_t recno) {
    if (!table_) return;
    leaveRecord();
    // The start flag stays as it was; a jump does not skip hidden records.
    if (recno < 1 || recno > lastRec()) {
        setEof();
        return;
    }
    recno_ = recno;
    eof_ = bof_ = false;
}

TableVersion WorkArea::version() const {
    if (!table_) return {};
    // The table's change count grows with writes through this area, so equal versions mean the
    // same opening and the same writes.
    return {opening_, table_->changeCount()};
}

RecordView WorkArea::record() const {
    if (!table_) return RecordView(kNoFields, {}, 0, kNoPath);
    // At end of file recno is lastRec() + 1 and the bytes are all blanks.
    if (eof_) return RecordView(table_->fields(), blank_, recno_, table_->path());
    return RecordView(table_->fields(), table_->record(recno_), recno_, table_->path());
}

RecordView WorkArea::recordAt(std::uint32_t recno) const {
    // Not the upper bound: lastRec() reads a shared table's count again, and a check must not
    // change what the program sees. The table refuses a number past its records.
    assert(table_ && recno >= 1);
    return RecordView(table_->fields(), table_->record(recno), recno, table_->path());
}

int WorkArea::fieldIndex(std::string_view name) const {
    return record().fieldIndex(name);
}

// `before` is the record's image before the write, from which the orders find the old key to move.
void WorkArea::afterChange(std::uint32_t recno, const std::string& before) {
    // A record appended while the orders wait goes in whole when they take it.
    const bool held = heldFrom_ != 0 && recno >= heldFrom_;
    for (IndexFile& file : indexFiles_)
        for (Order& order : file.orders)
            if (!held) order.changed(*table_, recno, before);
    tellListeners(recno);
}

void WorkArea::tellListeners(std::uint32_t recno) const {
    for (const auto& [id, listener] : listeners_)
        listener(recno);
}

int WorkArea::addChangeListener(ChangeListener listener) {
    // Ids start at 1 and only grow, so a removed id is never given again.
    listeners_.emplace_back(++nextListener_, std::move(listener));
    return nextListener_;
}

void WorkArea::removeChangeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void WorkArea::setText(std::string_view field, std::string_view bytes) {
    if (!table_ || eof_) return;
    const int index = record().require(field);
    // A copy, not a view: writeField rewrites the bytes the view would point to.
    const std::string before(table_->record(recno_));
    table_->writeField(recno_, index, bytes);
    afterChange(recno_, before);
}

void WorkArea::setDate(std::string_view field, Date value) {
    setText(field, value.toStorage());
}

void WorkArea::setAmount(std::string_view field, Amount value) {
    // The end-of-file check comes first because the field's width and layout are read from the
    // current record's fields.
    if (!table_ || eof_) return;
    setText(field, storage::encodeAmount(
                       value, fields()[static_cast<std::size_t>(record().require(field))]));
}

void WorkArea::setNumber(std::string_view field, double value) {
    if (!table_ || eof_) return;
    setText(field, storage::encodeNumber(
                       value, fields()[static_cast<std::size_t>(record().require(field))]));
}

void WorkArea::setLogical(std::string_view field, bool value) {
    setText(field, value ? "T" : "F");
}

void WorkArea::setDeleted(bool deleted) {
    if (!table_ || eof_) return;
    const std::string before(table_->record(recno_));
    table_->setDeleted(recno_, deleted);
    afterChange(recno_, before);
}

void WorkArea::appendBlank() {
    if (!table_) return;
    const std::uint32_t recno = table_->append();
    // Only the first held append is noted; every later one has a larger number, so heldFrom_ to
    // the record count covers them all.
    if (holdingOrders_) {
        if (heldFrom_ == 0) heldFrom_ = recno;
    } else {
        for (IndexFile& file : indexFiles_)
            for (Order& order : file.orders)
                order.added(*table_, recno);
    }
    recno_ = recno;
    eof_ = bof_ = false;
    tellListeners(recno);
}

void WorkArea::holdOrders() {
    holdingOrders_ = true;
}

void WorkArea::releaseOrders() {
    holdingOrders_ = false;
    // The flags are reset before the early return, so a hold ends even with no table or no
    // appends.
    const std::uint32_t from = heldFrom_;
    heldFrom_ = 0;
    if (!table_ || from == 0) return;
    for (IndexFile& file : indexFiles_)
        for (Order& order : file.orders)
            order.addedRange(*table_, from, table_->recordCount());
}

void WorkArea::dropAppended() {
    holdingOrders_ = false;
    heldFrom_ = 0;
    if (!table_) return;
    const std::uint32_t before = table_->recordCount();
    // afterDrop runs whether or not the drop throws, so the orders and the pointer match whatever
    // the table kept; the error then goes on.
    try {
        table_->dropAppended();
    } catch (...) {
        afterDrop(before);
        throw;
    }
    afterDrop(before);
}

void WorkArea::afterDrop(std::uint32_t before) {
    const std::uint32_t count = table_->recordCount();
    // Entries past the new count name records that are gone.
    if (count != before)
        for (IndexFile& file : indexFiles_)
            for (Order& order : file.orders)
                order.droppedAfter(count);
    tellListeners(0);
    goBottom();
}

void WorkArea::commit() {
    if (table_) table_->commit();
}

void WorkArea::pack() {
    if (!table_) return;
    if (table_->pack()) {
        tellListeners(0);
        for (IndexFile& file : indexFiles_) {
            for (Order& order : file.orders) {
                // A derived order needs nothing but the table, so it waits to be filled on its
                // next use; any other is rebuilt now.
                if (order.derived())
                    order.wait();
                else
                    order.build(*table_, {}, nullptr);
            }
            file.write(*table_);
        }
        // Copies kept from before the pack describe record numbers that have since moved.
        closed_.clear();
    }
    goTop();
}

bool WorkArea::tryLockRecord() {
    return table_ && table_->tryLockRecord(recno_);
}
bool WorkArea::tryLockFile() {
    return table_ && table_->tryLockFile();
}
void WorkArea::unlock() {
    if (table_) table_->unlockAll();
}

std::vector<std::uint32_t> WorkArea::visitList() {
    std::vector<std::uint32_t> visit;
    const Order* order = activeOrder();
    // Record numbers in the controlling order's scope, in its order, without hidden ones: what a
    // build from the current order visits.
    for (std::size_t i = order->scopeFirst(); i < order->scopeLast(); ++i)
        if (!hidden(order->recnoAt(i))) visit.push_back(order->recnoAt(i));
    return visit;
}

void WorkArea::buildOrder(const std::string& indexPath, std::string orderName,
                          std::string_view keyText, bool unique) {
    if (!table_) return;
    // The condition is taken and reset before the build, so it serves this build alone even when
    // the build throws.
    OrderCondition condition = std::move(nextCondition_);
    nextCondition_ = {};
    if (orderName.empty()) orderName = std::filesystem::path(indexPath).stem().string();
    Order order(orderName, storage::KeySpec::parse(keyText, table_->fields()),
                condition.conditionText, unique);
    Order::Filter accept;
    if (condition.whileBuilding) {
        accept = [&](std::uint32_t recno, std::string_view rec) {
            return condition.whileBuilding(
                RecordView(table_->fields(), rec, recno, table_->path()));
        };
    }
    // Taken before the new order is added, while the old controlling order still controls.
    const bool fromOrder = condition.fromCurrentOrder && activeOrder();
    std::vector<std::uint32_t> visit;
    if (fromOrder) visit = visitList();
    // With no predicate and no visit list the order is derived: it can be rebuilt from the table
    // at any time, so it may stay unfilled until first walked.
    if (!accept && !fromOrder) {
        order.markDerived();
        if (condition.sortedAtOnce)
            order.build(*table_, {}, nullptr);
        else
            order.wait();
    } else {
        order.build(*table_, accept, fromOrder ? &visit : nullptr);
    }

    auto file = std::find_if(indexFiles_.begin(), indexFiles_.end(),
                             [&](const IndexFile& f) { return f.path == indexPath; });
    if (file == indexFiles_.end()) {
        // A cached copy of a file being rebuilt must never be reused.
        closed_.erase(indexPath);
        indexFiles_.push_back(IndexFile{indexPath, {}, 0});
        file = indexFiles_.end() - 1;
    }
    auto same = std::find_if(file->orders.begin(), file->orders.end(), [&](const Order& o) {
        return sameTextIgnoringCase(o.name(), orderName);
    });
    // An order of the same name, ignoring case, is replaced in place, keeping the numbers of the
    // orders after it.
    if (same != file->orders.end())
        *same = std::move(order);
    else
        file->orders.push_back(std::move(order));
    if (!ordersInMemory_) {
        file->write(*table_);
        // Every file written here is recorded once, so close deletes it.
        if (std::find(ownedFiles_.begin(), ownedFiles_.end(), indexPath) == ownedFiles_.end())
            ownedFiles_.push_back(indexPath);
    }
    controlling_ = orderNumber(orderName);
    goTop();
    tellListeners(0);
}

void WorkArea::addIndexFile(const std::string& indexPath) {
    if (!table_) return;
    for (const IndexFile& f : indexFiles_)
        if (f.path == indexPath) return;
    auto kept = closed_.find(indexPath);
    // Reused only when the table has not changed since the close and the file is the one this area
    // left, by identity, or was never written.
    if (kept != closed_.end() && kept->second.tableChanges == table_->changeCount() &&
        (ordersInMemory_ || kept->second.identity == fileIdentity(indexPath))) {
        indexFiles_.push_back(std::move(kept->second.file));
    } else {
        indexFiles_.push_back(IndexFile::read(indexPath, *table_));
    }
    closed_.erase(indexPath);
    if (controlling_ == 0)
        controlling_ = orderCount() - static_cast<int>(indexFiles_.back().orders.size()) + 1;
}

void WorkArea::closeIndexFiles() {
    if (!table_) return;
    for (IndexFile& file : indexFiles_) {
        // Written before the identity is taken, so this area's own write does not look like a
        // change from outside.
        if (file.dirty() && !ordersInMemory_) file.write(*table_);
        const std::string path = file.path;
        closed_[path] = Closed{std::move(file), table_->changeCount(), fileIdentity(path)};
    }
    indexFiles_.clear();
    controlling_ = 0;
}

int WorkArea::orderCount() const {
    int count = 0;
    for (const IndexFile& file : indexFiles_)
        count += static_cast<int>(file.orders.size());
    return count;
}

int WorkArea::orderNumber(std::string_view name) const {
    for (int n = 1; n <= orderCount(); ++n)
        if (sameTextIgnoringCase(orderAt(n)->name(), name)) return n;
    return 0;
}

void WorkArea::setOrder(int number) {
    // A number out of range is ignored and the current order stays.
    if (number >= 0 && number <= orderCount()) controlling_ = number;
}

std::string WorkArea::orderName(int number) const {
    const Order* order = orderAt(number);
    return order ? order->name() : std::string();
}

std::string WorkArea::orderKey(int number) const {
    const Order* order = orderAt(number);
    return order ? order->key().text : std::string();
}

std::string WorkArea::orderFile(int number) const {
    int n = number;
    for (const IndexFile& file : indexFiles_) {
        if (n >= 1 && n <= static_cast<int>(file.orders.size())) return file.path;
        n -= static_cast<int>(file.orders.size());
    }
    return {};
}

std::vector<std::string> WorkArea::indexFiles() const {
    std::vector<std::string> paths;
    for (const IndexFile& file : indexFiles_)
        paths.push_back(file.path);
    return paths;
}

void WorkArea::setScope(std::optional<std::string> top, std::optional<std::string> bottom) {
    Order* order = activeOrder();
    if (!order) return;
    order->setScope(std::move(top), std::move(bottom));
}

std::optional<std::string> WorkArea::topScope() const {
    const Order* order = controlling_ > 0 ? orderAt(controlling_) : nullptr;
    return order ? order->topScope() : std::nullopt;
}

std::optional<std::string> WorkArea::bottomScope() const {
    const Order* order = controlling_ > 0 ? orderAt(controlling_) : nullptr;
    return order ? order->bottomScope() : std::nullopt;
}

std::size_t WorkArea::keyCount() const {
    const Order* order = activeOrder();
    // Without an order this counts every record, hidden ones too.
    return order ? order->scopeLast() - order->scopeFirst() : lastRec();
}

std::uint32_t WorkArea::recnoAtRow(std::size_t row) const {
    const Order* order = activeOrder();
    return order ? order->recnoAt(order->scopeFirst() + row) : static_cast<std::uint32_t>(row + 1);
}

std::optional<std::size_t> WorkArea::rowOfCurrent() const {
    if (!used() || eof_) return std::nullopt;
    const Order* order = activeOrder();
    // In natural order the row is the record number less one.
    if (!order) return recno_ - 1;
    const std::size_t position = positionInOrder();
    if (position < order->scopeFirst() || position >= order->scopeLast() ||
        order->recnoAt(position) != recno_)
        return std::nullopt;
    return position - order->scopeFirst();
}

unsigned WorkArea::walkParts() const {
    // Only mapped records may be read by several threads, so a table with records beyond the
    // mapping is walked in one part.
    return table_ && lastRec() <= table_->mappedRecordCount() ? storage::partsFor(lastRec()) : 1;
}

std::optional<std::size_t> WorkArea::walkPosition(std::uint32_t recno) const {
    if (!used() || recno < 1 || recno > lastRec() || hidden(recno)) return std::nullopt;
    const Order* order = activeOrder();
    // Without an order the record number itself, which grows in walk order.
    if (!order) return recno;
    const std::optional<std::size_t> position =
        order->find(table_->record(recno), recno, table_->path());
    if (!position || *position < order->scopeFirst() || *position >= order->scopeLast())
        return std::nullopt;
    // The position counts from the start of the whole order, not from scopeFirst as in
    // rowOfCurrent; two results still compare in walk order.
    return *position;
}

}  // namespace zup::support
