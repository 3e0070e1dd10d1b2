#include "movements/notes_history.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "support/name_hash.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/storage/work_areas.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::movements {

namespace {

constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();
constexpr std::uint32_t kNotMet = std::numeric_limits<std::uint32_t>::max();

}  // namespace

std::vector<std::string> ANOTE(support::WorkArea& area) {
    NotesHistory history(area);
    return *history.notes();
}

NotesHistory::NotesHistory(support::WorkArea& area) : area_(area) {
    listener_ = area_.addChangeListener([this](std::uint32_t recno) {
        if (recno == 0)
            stale_ = true;
        else if (!stale_)
            changed_.push_back(recno);
    });
}

NotesHistory::~NotesHistory() {
    area_.removeChangeListener(listener_);
}

std::shared_ptr<const std::vector<std::string>> NotesHistory::notes() {
    if (!area_.used()) {
        notes_ = std::make_shared<std::vector<std::string>>();
        stale_ = true;
        return notes_;
    }
    if (!stale_ && currentWalk() != walk_) stale_ = true;
    if (!stale_ && !changed_.empty()) {
        std::sort(changed_.begin(), changed_.end());
        changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
        try {
            support::underErrorRule([&] {
                for (std::size_t i = 0; i < changed_.size() && !stale_; ++i)
                    stale_ = !takeIn(changed_[i]);
            });
        } catch (const support::AbortSignal&) {
            // What was taken in stays; the rest is looked at again with the next walk.
            stale_ = true;
        }
        changed_.clear();
    }
    if (stale_) rebuild();
    return notes_;
}

NotesHistory::Walk NotesHistory::currentWalk() const {
    const int order = area_.controllingOrder();
    return {area_.version().opening, order, area_.orderFile(order), area_.topScope(),
            area_.bottomScope()};
}

void NotesHistory::rebuild() {
    arena_.clear();
    entries_.clear();
    notes_ = std::make_shared<std::vector<std::string>>();
    changed_.clear();
    isFirst_.assign(area_.lastRec() + 1, false);
    walk_ = currentWalk();
    stale_ = false;
    try {
        support::underErrorRule([&] { gather(); });
    } catch (const support::AbortSignal&) {
        // The walk ends; what was gathered is used, and the next call walks again.
        stale_ = true;
    }
}

// Each distinct note once, with the first record the walk meets it in, sorted by note.
void NotesHistory::gather() {
    if (area_.lastRec() == 0) return;
    entries_ = distinctNotes();
    std::sort(entries_.begin(), entries_.end(),
              [&](const Entry& a, const Entry& b) { return noteOf(a) < noteOf(b); });
    for (const Entry& entry : entries_)
        isFirst_[entry.first] = true;
    markShown();
}

// The records are read in file order, which the disk and the cache serve best, each with the row
// the walk would meet it at; a flat table of hashes finds the notes met before. What only this
// pass needs goes with it, before the notes are sorted.
std::vector<NotesHistory::Entry> NotesHistory::distinctNotes() {
    const std::uint32_t last = area_.lastRec();
    noteField_ = area_.record().require("NOTE");
    std::vector<std::uint32_t> rowOf(std::size_t{last} + 1, kNotMet);
    const std::size_t keys = area_.keyCount();
    for (std::size_t row = 0; row < keys; ++row)
        rowOf[area_.recnoAtRow(row)] = static_cast<std::uint32_t>(row);
    const bool hideDeleted = support::deletedHidden();
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, 2 * keys));
    std::vector<std::uint32_t> slots(capacity, 0);  // met index + 1
    std::vector<Entry> met;
    // Only the pages written count: room for every key costs nothing until a note fills it.
    met.reserve(keys);
    arena_.reserve(keys * area_.record().text(noteField_).size());
    for (std::uint32_t recno = 1; recno <= last; ++recno) {
        const std::uint32_t row = rowOf[recno];
        if (row == kNotMet) continue;
        const support::RecordView record = area_.recordAt(recno);
        if (hideDeleted && record.deleted()) continue;
        const std::string_view note = support::trimRight(record.text(noteField_));
        for (std::size_t i = support::hashName(note) & (capacity - 1);;
             i = (i + 1) & (capacity - 1)) {
            if (slots[i] == 0) {
                slots[i] = static_cast<std::uint32_t>(met.size() + 1);
                met.push_back({static_cast<std::uint32_t>(arena_.size()), recno, row,
                               static_cast<std::uint16_t>(note.size()), false});
                arena_.append(note);
                break;
            }
            Entry& entry = met[slots[i] - 1];
            if (noteOf(entry) != note) continue;
            if (row < entry.row) {
                entry.row = row;
                entry.first = recno;
            }
            break;
        }
    }
    return met;
}

// The notes that begin with an entry follow it in byte order, in one run: walking the entries
// backwards, a stack holds the runs met so far with the earliest row in each, so every entry is
// weighed against the notes that begin with it in one pass.
void NotesHistory::markShown() {
    struct Run {
        std::size_t index;
        std::size_t earliest;
    };
    std::vector<Run> runs;
    std::size_t shown = 0;
    for (std::size_t i = entries_.size(); i-- > 0;) {
        const std::string_view note = noteOf(entries_[i]);
        std::size_t earliestAfter = kNowhere;
        while (!runs.empty() && noteOf(entries_[runs.back().index]).starts_with(note)) {
            earliestAfter = std::min(earliestAfter, runs.back().earliest);
            runs.pop_back();
        }
        entries_[i].shown = !(earliestAfter < entries_[i].row);
        shown += entries_[i].shown;
        runs.push_back({i, std::min<std::size_t>(entries_[i].row, earliestAfter)});
    }
    notes_->reserve(shown);
    for (const Entry& entry : entries_)
        if (entry.shown) notes_->push_back(support::cp1252ToUtf8(noteOf(entry)));
}

bool NotesHistory::takeIn(std::uint32_t recno) {
    if (recno < isFirst_.size() && isFirst_[recno]) return false;
    const std::optional<std::size_t> at = area_.walkPosition(recno);
    if (!at) return true;  // not met by the walk, and no note's first record before either
    if (noteField_ < 0) return false;
    const std::string_view note = support::trimRight(area_.recordAt(recno).text(noteField_));
    noteMetAt(note, recno, *at);
    return true;
}

void NotesHistory::noteMetAt(std::string_view note, std::uint32_t recno, std::size_t at) {
    std::size_t index = lowerBound(note);
    if (index < entries_.size() && noteOf(entries_[index]) == note) {
        Entry& entry = entries_[index];
        if (position(entry.first) <= at) return;  // met earlier already: nothing changes
        isFirst_[entry.first] = false;
        entry.first = recno;
    } else {
        const auto offset = static_cast<std::uint32_t>(arena_.size());
        arena_.append(note);
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index),
                        {offset, recno, 0, static_cast<std::uint16_t>(note.size()), false});
    }
    if (recno >= isFirst_.size()) isFirst_.resize(recno + 1, false);
    isFirst_[recno] = true;
    setShown(index, shownAgainst(index, at));
    // The notes this one begins with are left out if it is now met before them.
    for (std::size_t length = 0; length < note.size(); ++length) {
        const std::string_view prefix = note.substr(0, length);
        const std::size_t p = lowerBound(prefix);
        if (p < entries_.size() && noteOf(entries_[p]) == prefix && entries_[p].shown &&
            at < position(entries_[p].first))
            setShown(p, false);
    }
}

// Whether no note that begins with entry `index` is met before `at`.
bool NotesHistory::shownAgainst(std::size_t index, std::size_t at) const {
    const std::string_view note = noteOf(entries_[index]);
    for (std::size_t j = index + 1; j < entries_.size() && noteOf(entries_[j]).starts_with(note);
         ++j)
        if (position(entries_[j].first) < at) return false;
    return true;
}

// The shown list is in the order of the file's bytes, which UTF-8 does not keep (an "à" sorts
// after a "€" there and before it here): its texts are weighed in those bytes.
void NotesHistory::setShown(std::size_t index, bool shown) {
    Entry& entry = entries_[index];
    if (entry.shown == shown) return;
    entry.shown = shown;
    const std::string_view note = noteOf(entry);
    std::vector<std::string>& notes = ownNotes();
    const auto place = std::lower_bound(notes.begin(), notes.end(), note,
                                        [](const std::string& text, std::string_view n) {
                                            return support::utf8ToCp1252(text) < n;
                                        });
    if (shown)
        notes.insert(place, support::cp1252ToUtf8(note));
    else
        notes.erase(place);
}

std::vector<std::string>& NotesHistory::ownNotes() {
    if (notes_.use_count() > 1) notes_ = std::make_shared<std::vector<std::string>>(*notes_);
    return *notes_;
}

std::string_view NotesHistory::noteOf(const Entry& entry) const {
    return std::string_view(arena_).substr(entry.offset, entry.length);
}

std::size_t NotesHistory::lowerBound(std::string_view note) const {
    return static_cast<std::size_t>(
        std::lower_bound(entries_.begin(), entries_.end(), note,
                         [&](const Entry& e, std::string_view n) { return noteOf(e) < n; }) -
        entries_.begin());
}

std::size_t NotesHistory::position(std::uint32_t recno) const {
    return area_.walkPosition(recno).value_or(kNowhere);
}

}  // namespace zup::movements
