#pragma once

#include <string>
#include <string_view>

namespace zup::statements {

// What a column caption of a bank's export says the column holds.
enum class CaptionRole {
    None,             // nothing an import reads (a category, a card number, an id...)
    Booking,          // the booking date
    ValueDate,        // the value date
    DateOrText,       // "Operazione": a date in some exports, a description in others
    ValueOrCurrency,  // "Valuta": the value date in most Italian exports, the currency in some
    Description,      // a description of the movement
    Amount,           // a signed figure, positive for money in
    Credit,           // money in
    Debit,            // money out
    Fee,              // taken off the amount
    Status,           // booked or pending
    Currency,         // the ISO code of the row's currency
    Balance           // the running balance
};

// A caption's role and how strongly it claims it: when several columns claim a role, the
// strongest one takes it ("Data contabile" over "Data operazione" over "Data di inizio";
// "Descrizione estesa" describes a row before "Descrizione", which does before "Causale").
struct CaptionMeaning {
    CaptionRole role = CaptionRole::None;
    int rank = 0;
};

// The meaning of a caption in Italian, English or German, whatever its case, accents, blanks,
// underscores, dots, final colon or currency words ("Importo in Euro", "Amount (EUR)").
CaptionMeaning captionMeaning(std::string_view caption);

// A caption as looked up: lower-case ASCII letters and digits, accents taken off, every other
// mark a blank, blanks collapsed, currency and time zone words at its end dropped.
std::string normalisedCaption(std::string_view caption);

// The ranks of the captions that describe a row, strongest first.
inline constexpr int kExtendedDescription = 3;  // "Descrizione estesa", "Dettagli"
inline constexpr int kMainDescription = 2;      // "Descrizione", "Description"
inline constexpr int kOtherDescription = 1;     // "Causale", "Payment Reference"
inline constexpr int kTypeDescription = 0;      // "Tipo", "Transaction type": the last resort

// The rank of a net amount ("Netto"): the fee is already taken off it.
inline constexpr int kNetAmount = 3;

}  // namespace zup::statements
