#include "reports/search_text.h"

#include "support/number_format.h"
#include "support/text_codec.h"

namespace zup::reports {

namespace {

constexpr std::string_view kGap = "  ";
constexpr std::string_view kTotalLabel = "TOTALE:    ";

std::string rule() {
    return std::string(kSearchWidth, '-');
}

}  // namespace

SearchText::SearchText(const support::WorkArea& area)
    : text_(std::string(kSearchHeading) + std::string(kLineBreak) + rule() +
            std::string(kLineBreak)),
      date_(area.fieldIndex("DATA")),
      amount_(area.fieldIndex("IMPORTO")),
      category_(area.fieldIndex("CAUSALE")),
      valueDate_(area.fieldIndex("VALUTA")),
      cheque_(area.fieldIndex("ASSEGNO")),
      note_(area.fieldIndex("NOTE")) {
    const auto& field = area.fields().at(static_cast<std::size_t>(amount_));
    amountLength_ = field.width;
    amountDecimals_ = field.decimals;
}

void SearchText::start(std::size_t count) {
    // The heading, the lines, the closing rule and the total, without growing on the way.
    text_.reserve(text_.size() + (count + 2) * (kSearchWidth + kLineBreak.size()));
}

void SearchText::add(const support::RecordView& record) {
    const support::Amount amount = record.amount(amount_);
    total_ += amount;
    ++count_;
    appendShownDate(text_, record.text(date_));
    text_ += kGap;
    // A field's own value keeps the field's narrower picture; the total, a computed figure,
    // gets one digit more and so stands one character wider.
    text_ += support::ESSTR(support::Numeric::fromField(amount, amountLength_, amountDecimals_));
    text_ += kGap;
    support::appendCp1252AsUtf8(text_, record.text(category_));
    text_ += kGap;
    appendShownDate(text_, record.text(valueDate_));
    text_ += kGap;
    support::appendCp1252AsUtf8(text_, record.text(cheque_));
    text_ += kGap;
    support::appendCp1252AsUtf8(text_, record.text(note_));
    text_ += kLineBreak;
}

std::string SearchText::finish() {
    text_ += rule();
    text_ += kLineBreak;
    text_ += kTotalLabel;
    text_ += support::ESSTR(support::Numeric(total_));
    return std::move(text_);
}

}  // namespace zup::reports
