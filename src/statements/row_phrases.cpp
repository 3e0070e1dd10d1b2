/*
 * Recognises the wording that makes a statement cell a balance, a total or a movement not yet
 * booked. The balance and total checks first trim the cell and skip anything before its first
 * letter, then compare without regard to case: whole-cell words, openings or phrases anywhere for
 * balances, and only the first word for totals. The pending check looks for fragments anywhere in
 * the cell as given. Bytes of 0x80 and above count as letters, so accented UTF-8 letters are
 * neither skipped nor taken as the end of a word.
 */
#include "statements/row_phrases.h"

#include "support/text.h"

namespace zup::statements {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The cell from its first letter: "|SALDO FINALE" and "- Totale" read as their words.
std::string_view fromFirstLetter(std::string_view cell) {
    // "|SALDO FINALE" becomes "SALDO FINALE"; a cell with no letter at all becomes empty.
    while (!cell.empty() && !isLetter(cell.front()))
        cell.remove_prefix(1);
    return cell;
}

bool startsWithWord(std::string_view text, std::string_view word) {
    // The word must end at a non-letter. "Totale movimenti" matches "totale", but "Totalizzatore"
    // matches no word, because a letter follows "total" and "totali".
    return support::startsWithIgnoringCase(text, word) &&
           (text.size() == word.size() || !isLetter(text[word.size()]));
}

bool containsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts)
        if (containsWithoutCase(text, part)) return true;
    return false;
}

}  // namespace

bool containsWithoutCase(std::string_view text, std::string_view part) {
    // Tries every starting position in turn; a text shorter than `part` is never compared and
    // gives false.
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
        if (support::startsWithIgnoringCase(text.substr(at), part)) return true;
    return false;
}

bool isBalancePhrase(std::string_view cell) {
    const std::string_view text = fromFirstLetter(support::trimmed(cell));
    // These words count only as the whole cell, so "SALDO FATTURA 12" is not a balance: it is
    // neither word, and it has no listed opening or phrase.
    if (support::sameTextIgnoringCase(text, "saldo") ||
        support::sameTextIgnoringCase(text, "saldi") ||
        support::sameTextIgnoringCase(text, "balance"))
        return true;
    // "disponibilit" catches the accented and apostrophe spellings when they open the cell;
    // anywhere else the phrases with "al" are needed.
    for (const std::string_view start : {"saldo al ", "disponibile", "disponibilit"})
        if (support::startsWithIgnoringCase(text, start)) return true;
    return containsAny(
        text,
        {"saldo iniziale", "saldo finale", "saldo contabile", "saldo disponibile", "saldo liquido",
         "saldo precedente", "saldo attuale", "saldo per valuta", "saldo conto", "saldo a credito",
         "saldo a debito", "disponibilità al", "disponibilita' al", "disponibilita al",
         "opening balance", "closing balance", "anfangssaldo", "endsaldo"});
}

bool isTotalPhrase(std::string_view cell) {
    const std::string_view text = fromFirstLetter(support::trimmed(cell));
    for (const std::string_view word : {"totale", "totali", "total", "totals", "summe", "gesamt"})
        if (startsWithWord(text, word)) return true;
    return false;
}

bool isPendingPhrase(std::string_view cell) {
    // Stems such as "autorizzat" cover every ending. They are found anywhere in the cell, so a
    // description that merely holds "annullato" is also counted.
    return containsAny(
        cell, {"non contabilizzat", "da contabilizzare", "autorizzat", "in attesa", "in sospeso",
               "in lavorazione", "prenotat", "pending", "reverted", "declined", "failed",
               "rifiutat", "annullat", "vorgemerkt", "ausstehend"});
}

}  // namespace zup::statements
