#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/storage/work_area.h"

namespace zup::movements {

// The notes already used in the account whose table is open in `area`, for the
// note field of movement entry: walked in the controlling order, a note is left out when an
// entry met before begins with it; sorted ascending. The current record is the same
// afterwards. A failure while walking keeps what was gathered. Texts are UTF-8.
std::vector<std::string> ANOTE(support::WorkArea& area);

// The same list for one open account, kept: the first call walks the table once, later calls
// only weigh the records changed through the area since. A note is left out exactly when a note
// that begins with it is met earlier, so each note counts by its first record in the walk; only
// a change to such a first record, a pack or another walk (order, scope, view) calls for a new
// walk.
class NotesHistory {
  public:
    explicit NotesHistory(support::WorkArea& area);
    ~NotesHistory();
    NotesHistory(const NotesHistory&) = delete;
    NotesHistory& operator=(const NotesHistory&) = delete;

    // Shared with whoever reads it (a form shows it as it is): a later change to the history
    // makes a list of its own, and the one handed out stays as it was.
    std::shared_ptr<const std::vector<std::string>> notes();

  private:
    // A distinct note (its bytes in `arena_`), the first record the walk meets it in and that
    // record's row in the walk when the table was last walked whole.
    struct Entry {
        std::uint32_t offset = 0;
        std::uint32_t first = 0;
        std::uint32_t row = 0;
        std::uint16_t length = 0;  // a text field holds at most 65,535 bytes
        bool shown = false;
    };
    struct Walk {
        std::uint64_t opening = 0;
        int order = 0;
        std::string orderFile;
        std::optional<std::string> top, bottom;
        bool operator==(const Walk&) const = default;
    };

    Walk currentWalk() const;
    void rebuild();
    void gather();
    std::vector<Entry> distinctNotes();
    void markShown();
    // Takes in the changed record `recno`; false when a new walk is needed.
    bool takeIn(std::uint32_t recno);
    void noteMetAt(std::string_view note, std::uint32_t recno, std::size_t position);
    bool shownAgainst(std::size_t index, std::size_t position) const;
    void setShown(std::size_t index, bool shown);
    std::vector<std::string>& ownNotes();
    std::string_view noteOf(const Entry& entry) const;
    std::size_t lowerBound(std::string_view note) const;
    std::size_t position(std::uint32_t recno) const;

    support::WorkArea& area_;
    int listener_ = 0;
    bool stale_ = true;
    std::vector<std::uint32_t> changed_;
    Walk walk_;
    int noteField_ = -1;
    std::string arena_;           // Windows-1252 bytes of every distinct note, one after another
    std::vector<Entry> entries_;  // by note, in byte order
    std::vector<bool> isFirst_;   // by record number: the first record of some note
    std::shared_ptr<std::vector<std::string>> notes_;  // shown entries as UTF-8, in that order
};

}  // namespace zup::movements
