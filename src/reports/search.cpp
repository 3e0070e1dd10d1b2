#include "reports/search.h"

#include <array>

#include "reports/search_text.h"
#include "reports/view_walk.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::reports {

namespace {

using support::Date;
using support::RecordView;

// Upper case of every byte of the code page, looked up inline: the note is compared on every
// record of the account.
using UpperCase = std::array<char, 256>;

UpperCase upperCase() {
    UpperCase table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = support::upperCodePage(static_cast<char>(byte));
    return table;
}

// `upperNeedle` (upper-cased already) anywhere in `text`, letter case aside.
bool containsIgnoringCase(std::string_view text, std::string_view upperNeedle,
                          const UpperCase& upper) {
    if (upperNeedle.size() > text.size()) return false;
    const std::size_t last = text.size() - upperNeedle.size();
    for (std::size_t at = 0; at <= last; ++at) {
        std::size_t k = 0;
        while (k < upperNeedle.size() &&
               upper[static_cast<unsigned char>(text[at + k])] == upperNeedle[k])
            ++k;
        if (k == upperNeedle.size()) return true;
    }
    return false;
}

bool sameNameIgnoringCase(std::string_view stored, std::string_view upperName,
                          const UpperCase& upper) {
    stored = support::trimRight(stored);
    if (stored.size() != upperName.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (upper[static_cast<unsigned char>(stored[i])] != upperName[i]) return false;
    return true;
}

// A stored date "YYYYMMDD" as a number that orders as the text does. The open of the account
// has checked every stored date, and their digits compare as the days do, the empty date
// (blanks) before every other.
std::uint64_t dateKey(std::string_view stored) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i)
        key = key << 8 | static_cast<unsigned char>(i < stored.size() ? stored[i] : ' ');
    return key;
}

// The days from `from` to `to`, both included, as date keys; an empty date leaves its end open.
struct DateRange {
    DateRange(Date from, Date to)
        : from(from.isEmpty() ? 0 : dateKey(from.toStorage())),
          to(to.isEmpty() ? ~std::uint64_t{0} : dateKey(to.toStorage())) {}
    bool open() const { return from == 0 && to == ~std::uint64_t{0}; }
    bool holds(std::string_view stored) const {
        const std::uint64_t key = dateKey(stored);
        return from <= key && key <= to;
    }
    std::uint64_t from, to;
};

// The criteria turned once into what each record is compared with: field positions, and the
// texts in the table's code page, upper-cased.
class Condition {
  public:
    Condition(const SearchCriteria& criteria, const support::WorkArea& area)
        : date_(area.fieldIndex("DATA")),
          valueDate_(area.fieldIndex("VALUTA")),
          category_(area.fieldIndex("CAUSALE")),
          note_(area.fieldIndex("NOTE")),
          dates_(criteria.from, criteria.to),
          valueDates_(criteria.valueFrom, criteria.valueTo),
          categoryName_(
              support::upperCodePage(support::trimRight(support::utf8ToCp1252(criteria.category)))),
          noteText_(
              support::upperCodePage(support::trimRight(support::utf8ToCp1252(criteria.note)))),
          upper_(upperCase()) {}

    bool operator()(const RecordView& record) const {
        if (record.deleted()) return false;
        if (!dates_.open() && !dates_.holds(record.text(date_))) return false;
        if (!valueDates_.open() && !valueDates_.holds(record.text(valueDate_))) return false;
        if (!categoryName_.empty() &&
            !sameNameIgnoringCase(record.text(category_), categoryName_, upper_))
            return false;
        return noteText_.empty() || containsIgnoringCase(record.text(note_), noteText_, upper_);
    }

  private:
    int date_, valueDate_, category_, note_;
    DateRange dates_, valueDates_;
    std::string categoryName_, noteText_;
    UpperCase upper_;
};

}  // namespace

support::RecordPredicate searchCondition(const SearchCriteria& criteria,
                                         const support::WorkArea& area) {
    return Condition(criteria, area);
}

std::optional<SearchResult> searchMovements(support::WorkArea& area, const std::string& basePath,
                                            const SearchCriteria& criteria,
                                            support::DrawnWindow* window) {
    SearchText text(area);
    const auto heading = walkView(area, basePath, searchCondition(criteria, area), window, text);
    if (!heading) return std::nullopt;
    const std::size_t count = text.count();
    return SearchResult{text.finish(), count, heading->bank, heading->iban};
}

}  // namespace zup::reports
