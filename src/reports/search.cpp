#include "reports/search.h"

#include "reports/search_text.h"
#include "reports/view_walk.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::reports {

namespace {

using support::Date;
using support::RecordView;

// `upperNeedle` (upper-cased already) anywhere in `text`, letter case aside.
bool containsIgnoringCase(std::string_view text, std::string_view upperNeedle) {
    if (upperNeedle.size() > text.size()) return false;
    const std::size_t last = text.size() - upperNeedle.size();
    for (std::size_t at = 0; at <= last; ++at) {
        std::size_t k = 0;
        while (k < upperNeedle.size() && support::upperCodePage(text[at + k]) == upperNeedle[k])
            ++k;
        if (k == upperNeedle.size()) return true;
    }
    return false;
}

bool sameNameIgnoringCase(std::string_view stored, std::string_view upperName) {
    stored = support::trimRight(stored);
    if (stored.size() != upperName.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (support::upperCodePage(stored[i]) != upperName[i]) return false;
    return true;
}

bool within(Date date, Date from, Date to) {
    return (from.isEmpty() || !(date < from)) && (to.isEmpty() || !(to < date));
}

// The criteria turned once into what each record is compared with: field positions, and the
// texts in the table's code page, upper-cased.
class Condition {
  public:
    Condition(const SearchCriteria& criteria, const support::WorkArea& area)
        : criteria_(criteria),
          date_(area.fieldIndex("DATA")),
          valueDate_(area.fieldIndex("VALUTA")),
          category_(area.fieldIndex("CAUSALE")),
          note_(area.fieldIndex("NOTE")),
          categoryName_(
              support::upperCodePage(support::trimRight(support::utf8ToCp1252(criteria.category)))),
          noteText_(
              support::upperCodePage(support::trimRight(support::utf8ToCp1252(criteria.note)))) {}

    bool operator()(const RecordView& record) const {
        if (record.deleted()) return false;
        if (!(criteria_.from.isEmpty() && criteria_.to.isEmpty()) &&
            !within(record.date(date_), criteria_.from, criteria_.to))
            return false;
        if (!(criteria_.valueFrom.isEmpty() && criteria_.valueTo.isEmpty()) &&
            !within(record.date(valueDate_), criteria_.valueFrom, criteria_.valueTo))
            return false;
        if (!categoryName_.empty() && !sameNameIgnoringCase(record.text(category_), categoryName_))
            return false;
        return noteText_.empty() || containsIgnoringCase(record.text(note_), noteText_);
    }

  private:
    SearchCriteria criteria_;
    int date_, valueDate_, category_, note_;
    std::string categoryName_, noteText_;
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
    const auto heading = walkView(area, basePath, searchCondition(criteria, area), window,
                                  [&](const RecordView& record) { text.add(record); });
    if (!heading) return std::nullopt;
    const std::size_t count = text.count();
    return SearchResult{text.finish(), count, heading->bank, heading->iban};
}

}  // namespace zup::reports
