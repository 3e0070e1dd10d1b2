#pragma once

#include <string>
#include <string_view>

#include "reports/report_lines.h"
#include "reports/view_walk.h"
#include "support/amount.h"
#include "support/storage/record_view.h"
#include "support/storage/work_area.h"

namespace zup::reports {

// The result of a search as one fixed-pitch text of 120-character lines: the heading line, a
// rule, one line per movement, a rule and the total. Lines are separated by CR LF; the text is
// UTF-8, the fields as stored with their blank padding.
inline constexpr std::string_view kSearchHeading =
    "   DATA          IMPORTO   CAUSALE                      VALUTA    N. ASSEGNO    NOTE"
    "                                    ";
inline constexpr std::size_t kSearchWidth = 120;

// Builds the text line by line; the area's field positions are looked up once.
class SearchText : public ViewReader {
  public:
    explicit SearchText(const support::WorkArea& area);

    void start(std::size_t count) override;
    // The movement's line, its amount added to the total.
    void add(const support::RecordView& record) override;
    // The closing rule and the total line (no line break after it); the text is then complete.
    std::string finish();
    std::size_t count() const { return count_; }

  private:
    std::string text_;
    support::Amount total_;
    std::size_t count_ = 0;
    int date_, amount_, category_, valueDate_, cheque_, note_;
    int amountLength_, amountDecimals_;
};

}  // namespace zup::reports
