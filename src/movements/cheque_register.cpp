#include "movements/cheque_register.h"

#include "movements/categories.h"
#include "reports/report_lines.h"
#include "reports/view_walk.h"
#include "support/number_format.h"
#include "support/text_codec.h"

namespace zup::movements {

namespace {

constexpr std::string_view kGap = "  ";
using reports::kLineBreak;

class RegisterText : public reports::ViewReader {
  public:
    explicit RegisterText(const support::WorkArea& area)
        : text_(std::string(kRegisterHeading) + std::string(kLineBreak) +
                std::string(kRegisterWidth, '-') + std::string(kLineBreak)),
          date_(area.fieldIndex("DATA")),
          amount_(area.fieldIndex("IMPORTO")),
          valueDate_(area.fieldIndex("VALUTA")),
          cheque_(area.fieldIndex("ASSEGNO")),
          note_(area.fieldIndex("NOTE")) {}

    void start(std::size_t count) override {
        text_.reserve(text_.size() + count * (kRegisterWidth + kLineBreak.size()));
    }

    void add(const support::RecordView& record) override {
        reports::appendShownDate(text_, record.text(date_));
        text_ += kGap;
        // Written from the account, a cheque is money out: shown as the positive sum it was
        // written for.
        text_ += support::ENSTR(support::Numeric(-record.amount(amount_)));
        text_ += kGap;
        reports::appendShownDate(text_, record.text(valueDate_));
        text_ += kGap;
        support::appendCp1252AsUtf8(text_, record.text(cheque_));
        text_ += kGap;
        support::appendCp1252AsUtf8(text_, record.text(note_));
        text_ += kLineBreak;
    }

    std::string finish() {
        text_.resize(text_.size() - kLineBreak.size());
        return std::move(text_);
    }

  private:
    std::string text_;
    int date_, amount_, valueDate_, cheque_, note_;
};

// The live movements whose category is an issued cheque (the name's letter case counts).
support::RecordPredicate issuedChequeCondition(const support::WorkArea& area) {
    const int category = area.fieldIndex("CAUSALE");
    return [category](const support::RecordView& record) {
        return !record.deleted() && isIssuedCheque(record.text(category));
    };
}

}  // namespace

std::optional<ChequeRegister> chequeRegister(support::WorkArea& area, const std::string& basePath,
                                             support::DrawnWindow* window) {
    RegisterText text(area);
    const auto heading =
        reports::walkView(area, basePath, issuedChequeCondition(area), window, text);
    if (!heading) return std::nullopt;
    return ChequeRegister{text.finish(), heading->bank, heading->iban};
}

}  // namespace zup::movements
