#include "movements/notes_history.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::movements {

namespace {

constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();

// Puts the pointer back where it was, also after a walk cut short by an error.
class PointerBack {
  public:
    explicit PointerBack(support::WorkArea& area)
        : area_(area), atEnd_(area.eof()), recno_(area.recno()) {}
    ~PointerBack() { area_.goTo(atEnd_ ? area_.lastRec() + 1 : recno_); }
    PointerBack(const PointerBack&) = delete;
    PointerBack& operator=(const PointerBack&) = delete;

  private:
    support::WorkArea& area_;
    bool atEnd_;
    std::uint32_t recno_;
};

}  // namespace

std::vector<std::string> ANOTE(support::WorkArea& area) {
    NotesHistory history(area);
    return history.notes();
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

const std::vector<std::string>& NotesHistory::notes() {
    if (!area_.used()) {
        notes_.clear();
        stale_ = true;
        return notes_;
    }
    if (!stale_ && currentWalk() != walk_) stale_ = true;
    if (!stale_ && !changed_.empty()) {
        std::sort(changed_.begin(), changed_.end());
        changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
        try {
            support::underErrorRule([&] {
                for (std::uint32_t recno : changed_)
                    if (!takeIn(recno)) stale_ = true;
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
    notes_.clear();
    notesAt_.clear();
    changed_.clear();
    isFirst_.assign(area_.lastRec() + 1, false);
    walk_ = currentWalk();
    stale_ = false;
    const PointerBack back(area_);
    try {
        support::underErrorRule([&] { gather(); });
    } catch (const support::AbortSignal&) {
        // The walk ends; what was gathered is used, and the next call walks again.
        stale_ = true;
    }
}

// One walk: each distinct note once, with the record and the row it is first met at.
void NotesHistory::gather() {
    area_.goTop();
    if (area_.eof()) return;
    noteField_ = area_.record().require("NOTE");
    const std::size_t width = area_.fields()[static_cast<std::size_t>(noteField_)].width;
    // Views into the arena stay valid while the walk fills it: it never grows past this.
    arena_.reserve(std::size_t{area_.lastRec()} * width);
    std::unordered_map<std::string_view, std::size_t> seen;
    std::vector<Entry> met;
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; !area_.eof(); area_.skip(), ++row) {
        const std::string_view note = support::trimRight(area_.record().text(noteField_));
        const std::size_t offset = arena_.size();
        arena_.append(note);
        const auto [at, added] = seen.try_emplace(std::string_view(arena_).substr(offset), 0);
        if (!added) {
            arena_.resize(offset);
            continue;
        }
        at->second = met.size();
        met.push_back({static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(note.size()),
                       area_.recno(), false});
        rows.push_back(row);
        isFirst_[area_.recno()] = true;
    }
    std::vector<std::size_t> byNote(met.size());
    std::iota(byNote.begin(), byNote.end(), std::size_t{0});
    std::sort(byNote.begin(), byNote.end(),
              [&](std::size_t a, std::size_t b) { return noteOf(met[a]) < noteOf(met[b]); });
    entries_.reserve(met.size());
    std::vector<std::size_t> sortedRows;
    sortedRows.reserve(met.size());
    for (std::size_t i : byNote) {
        entries_.push_back(met[i]);
        sortedRows.push_back(rows[i]);
    }
    markShown(sortedRows);
}

// The notes that begin with an entry follow it in byte order, in one run: walking the entries
// backwards, a stack holds the runs met so far with the earliest row in each, so every entry is
// weighed against the notes that begin with it in one pass.
void NotesHistory::markShown(const std::vector<std::size_t>& rows) {
    struct Run {
        std::size_t index;
        std::size_t earliest;
    };
    std::vector<Run> runs;
    for (std::size_t i = entries_.size(); i-- > 0;) {
        const std::string_view note = noteOf(entries_[i]);
        std::size_t earliestAfter = kNowhere;
        while (!runs.empty() && noteOf(entries_[runs.back().index]).starts_with(note)) {
            earliestAfter = std::min(earliestAfter, runs.back().earliest);
            runs.pop_back();
        }
        entries_[i].shown = !(earliestAfter < rows[i]);
        runs.push_back({i, std::min(rows[i], earliestAfter)});
    }
    for (const Entry& entry : entries_) {
        if (!entry.shown) continue;
        notes_.push_back(support::cp1252ToUtf8(noteOf(entry)));
        notesAt_.push_back(entry);
    }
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
                        {offset, static_cast<std::uint32_t>(note.size()), recno, false});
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

void NotesHistory::setShown(std::size_t index, bool shown) {
    Entry& entry = entries_[index];
    if (entry.shown == shown) return;
    entry.shown = shown;
    const std::string_view note = noteOf(entry);
    const auto place =
        std::lower_bound(notesAt_.begin(), notesAt_.end(), note,
                         [&](const Entry& e, std::string_view n) { return noteOf(e) < n; });
    const auto at = place - notesAt_.begin();
    if (shown) {
        notesAt_.insert(place, entry);
        notes_.insert(notes_.begin() + at, support::cp1252ToUtf8(note));
    } else {
        notesAt_.erase(place);
        notes_.erase(notes_.begin() + at);
    }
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
