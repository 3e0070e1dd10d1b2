/*
 * Maps a column caption to a role and a rank by normalising it and looking it up in a fixed table.
 * normalisedCaption lowercases ASCII letters and folds two-byte UTF-8 letters led by 0xC3 through
 * a lookup table. Every other character becomes a blank; blanks are then collapsed and trimmed,
 * and trailing unit words are stripped repeatedly. captionMeaning scans kCaptions for an exact
 * match of that key, so each table entry must already be written in normalised form.
 */
#include "statements/caption_roles.h"

#include <array>
#include <vector>

namespace zup::statements {

namespace {

// One caption key with the role it claims and its rank among captions of the same role.
struct CaptionWord {
    std::string_view caption;  // as normalisedCaption gives it
    CaptionRole role;
    int rank;
};

using R = CaptionRole;

// Each caption the banks' exports use, by its meaning. Booking dates rank by how surely they
// are the day the bank booked the movement; descriptions by how much they tell.
constexpr CaptionWord kCaptions[] = {
    {"data contabile", R::Booking, 3},
    {"data registrazione", R::Booking, 3},
    {"data di registrazione", R::Booking, 3},
    {"data contabilizzazione", R::Booking, 3},
    {"data di contabilizzazione", R::Booking, 3},
    {"booking date", R::Booking, 3},
    {"completed date", R::Booking, 3},
    {"date completed", R::Booking, 3},
    {"data di completamento", R::Booking, 3},
    {"data completamento", R::Booking, 3},
    {"buchungsdatum", R::Booking, 3},
    {"buchungstag", R::Booking, 3},
    {"abschlussdatum", R::Booking, 3},
    {"data", R::Booking, 2},
    {"date", R::Booking, 2},
    {"datum", R::Booking, 2},
    {"data operazione", R::Booking, 2},
    {"data dell operazione", R::Booking, 2},
    {"data op", R::Booking, 2},
    {"data operaz", R::Booking, 2},
    {"data movimento", R::Booking, 2},
    {"data transazione", R::Booking, 2},
    {"transaction date", R::Booking, 2},
    {"data di inizio", R::Booking, 1},
    {"data inizio", R::Booking, 1},
    {"started date", R::Booking, 1},
    {"date started", R::Booking, 1},
    {"startdatum", R::Booking, 1},
    {"operazione", R::DateOrText, 0},
    {"data valuta", R::ValueDate, 0},
    {"data di valuta", R::ValueDate, 0},
    {"value date", R::ValueDate, 0},
    {"wertstellung", R::ValueDate, 0},
    {"valutadatum", R::ValueDate, 0},
    {"valuta", R::ValueOrCurrency, 0},
    {"divisa", R::Currency, 0},
    {"currency", R::Currency, 0},
    {"payment currency", R::Currency, 0},
    {"wahrung", R::Currency, 0},
    {"descrizione estesa", R::Description, kExtendedDescription},
    {"descrizione completa", R::Description, kExtendedDescription},
    {"descrizione dettagliata", R::Description, kExtendedDescription},
    {"dettagli", R::Description, kExtendedDescription},
    {"dettaglio", R::Description, kExtendedDescription},
    {"details", R::Description, kExtendedDescription},
    {"descrizione", R::Description, kMainDescription},
    {"descrizione operazione", R::Description, kMainDescription},
    {"descrizione operazioni", R::Description, kMainDescription},
    {"descrizione movimento", R::Description, kMainDescription},
    {"causale descrizione", R::Description, kMainDescription},
    {"description", R::Description, kMainDescription},
    {"beschreibung", R::Description, kMainDescription},
    {"buchungstext", R::Description, kMainDescription},
    {"partner name", R::Description, kMainDescription},
    {"nome", R::Description, kMainDescription},
    {"name", R::Description, kMainDescription},
    {"beneficiario", R::Description, kMainDescription},
    {"controparte", R::Description, kMainDescription},
    {"esercente", R::Description, kMainDescription},
    {"merchant", R::Description, kMainDescription},
    {"payee", R::Description, kMainDescription},
    {"causale", R::Description, kOtherDescription},
    {"caus", R::Description, kOtherDescription},
    {"payment reference", R::Description, kOtherDescription},
    {"reference", R::Description, kOtherDescription},
    {"riferimento", R::Description, kOtherDescription},
    {"verwendungszweck", R::Description, kOtherDescription},
    {"memo", R::Description, kOtherDescription},
    {"tipologia", R::Description, kTypeDescription},
    {"tipologia operazione", R::Description, kTypeDescription},
    {"tipo operazione", R::Description, kTypeDescription},
    {"tipo", R::Description, kTypeDescription},
    {"type", R::Description, kTypeDescription},
    {"transaction type", R::Description, kTypeDescription},
    {"typ", R::Description, kTypeDescription},
    {"netto", R::Amount, kNetAmount},
    {"net", R::Amount, kNetAmount},
    {"net amount", R::Amount, kNetAmount},
    {"importo", R::Amount, 2},
    {"amount", R::Amount, 2},
    {"betrag", R::Amount, 2},
    {"importo operazione", R::Amount, 2},
    {"importo movimento", R::Amount, 2},
    {"ammontare", R::Amount, 2},
    {"eur", R::Amount, 2},
    {"euro", R::Amount, 2},
    {"lordo", R::Amount, 1},
    {"gross", R::Amount, 1},
    {"accrediti", R::Credit, 0},
    {"accredito", R::Credit, 0},
    {"entrate", R::Credit, 0},
    {"entrata", R::Credit, 0},
    {"avere", R::Credit, 0},
    {"importo avere", R::Credit, 0},
    {"credit", R::Credit, 0},
    {"credito", R::Credit, 0},
    {"paid in", R::Credit, 0},
    {"money in", R::Credit, 0},
    {"haben", R::Credit, 0},
    {"eingang", R::Credit, 0},
    {"addebiti", R::Debit, 0},
    {"addebito", R::Debit, 0},
    {"uscite", R::Debit, 0},
    {"uscita", R::Debit, 0},
    {"dare", R::Debit, 0},
    {"importo dare", R::Debit, 0},
    {"debit", R::Debit, 0},
    {"debito", R::Debit, 0},
    {"paid out", R::Debit, 0},
    {"money out", R::Debit, 0},
    {"soll", R::Debit, 0},
    {"ausgang", R::Debit, 0},
    {"fee", R::Fee, 0},
    {"fees", R::Fee, 0},
    {"costo", R::Fee, 0},
    {"costi", R::Fee, 0},
    {"commissione", R::Fee, 0},
    {"commissioni", R::Fee, 0},
    {"tariffa", R::Fee, 0},
    {"gebuhr", R::Fee, 0},
    {"gebuhren", R::Fee, 0},
    {"stato", R::Status, 0},
    {"state", R::Status, 0},
    {"status", R::Status, 0},
    {"esito", R::Status, 0},
    {"contabilizzazione", R::Status, 0},
    {"stato operazione", R::Status, 0},
    {"saldo", R::Balance, 0},
    {"balance", R::Balance, 0},
    {"kontostand", R::Balance, 0},
};

// Words at a caption's end that name its currency or time zone, not its meaning.
constexpr std::array<std::string_view, 5> kUnitWords = {"in euro", "in eur", "euro", "eur", "utc"};

// Only lower-case letters are tested, since normalisedCaption lowers A to Z before calling this.
bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The ASCII letter an accented Latin letter (UTF-8, "\xC3" and a second byte) is read as.
std::string_view foldedLatin(unsigned char second) {
    // The table is indexed by the second byte minus 0x80, one character per byte, for the 64
    // values 0x80 to 0xBF.
    static constexpr std::string_view kFolded =  // second bytes 0x80 to 0xBF
        "aaaaaaaceeeeiiiidnooooo ouuuuy s"
        "aaaaaaaceeeeiiiidnooooo ouuuuy y";
    // 0x9F is handled before the table because it expands to two letters.
    if (second == 0x9F) return "ss";
    // Any other second byte becomes a blank, like any other mark.
    if (second < 0x80 || second > 0xBF) return " ";
    return kFolded.substr(second - 0x80, 1);
}

std::string withoutUnitWords(std::string text) {
    // Passes repeat until nothing is dropped, so stacked words go one by one. "amount eur utc"
    // loses "utc", then "eur", leaving "amount".
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (const std::string_view word : kUnitWords) {
            // A word is dropped only after a blank and never when it is the whole text. A lone
            // "eur" stays and matches its own Amount entry.
            if (text.size() <= word.size() || !text.ends_with(word) ||
                text[text.size() - word.size() - 1] != ' ')
                continue;
            text.resize(text.size() - word.size() - 1);
            dropped = true;
        }
    }
    return text;
}

}  // namespace

std::string normalisedCaption(std::string_view caption) {
    std::string letters;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        char c = caption[at];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // The lead byte and the byte after it are read as one letter. Bytes of any other
        // multi-byte character each become a blank.
        if (c == '\xC3' && at + 1 < caption.size()) {
            letters += foldedLatin(static_cast<unsigned char>(caption[++at]));
            continue;
        }
        letters += isAsciiLetterOrDigit(c) ? c : ' ';
    }
    std::string collapsed;
    for (const char c : letters) {
        // Leading blanks and runs of blanks are skipped while copying.
        if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
        collapsed += c;
    }
    if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    // The trailing blank goes first, so "Amount (EUR)" becomes "amount eur", then "amount".
    return withoutUnitWords(collapsed);
}

CaptionMeaning captionMeaning(std::string_view caption) {
    const std::string key = normalisedCaption(caption);
    // The first entry with an equal key wins. An unknown caption gives role None with rank 0.
    for (const CaptionWord& word : kCaptions)
        if (word.caption == key) return {word.role, word.rank};
    return {};
}

}  // namespace zup::statements
