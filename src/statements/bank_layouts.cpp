#include "statements/bank_layouts.h"

#include <algorithm>

#include "statements/cell_values.h"

namespace zup::statements {

namespace {

std::vector<BankLayout> knownLayouts() {
    return {
        {"Intesa Sanpaolo",
         {"Data contabile", "Data valuta", "Descrizione", "Accrediti", "Addebiti",
          "Descrizione estesa"}},
        {"Intesa Sanpaolo",
         {"Data", "Operazione", "Dettagli", "Conto o carta", "Contabilizzazione", "Importo"}},
        {"UniCredit", {"Data Registrazione", "Data valuta", "Descrizione", "Importo (EUR)"}},
        {"BancoPosta", {"Data", "Valuta", "Descrizione operazioni", "Accrediti", "Addebiti"}},
        {"Fineco", {"Data", "Entrate", "Uscite", "Descrizione", "Descrizione Completa", "Stato"}},
        {"Fineco",
         {"Data_Operazione", "Data_Valuta", "Entrate", "Uscite", "Descrizione",
          "Descrizione_Completa"}},
        {"N26",
         {"Booking Date", "Value Date", "Partner Name", "Payment Reference", "Amount (EUR)"}},
        {"BPER Banca", {"Data operazione", "Data valuta", "Descrizione", "Importo"}},
        {"BPER Banca",
         {"Data operazione", "Data valuta", "Descrizione", "Entrate", "Uscite", "Categoria",
          "Stato"}},
        {"CheBanca!", {"Data contabile", "Data valuta", "Tipologia", "Entrate", "Uscite"}},
        {"ING", {"Data contabile", "Data valuta", "Descrizione operazione", "Causale", "Importo"}},
        {"ING",
         {"Data contabile", "Data valuta", "Uscite", "Entrate", "Causale",
          "Descrizione operazione"}},
        {"WeBank", {"Data contabile", "Data valuta", "Causale / Descrizione", "Importo", "Stato"}},
        {"Revolut",
         {"Type", "Product", "Started Date", "Completed Date", "Description", "Amount", "Fee",
          "State"}},
        {"Revolut",
         {"Tipo", "Prodotto", "Data di inizio", "Data di completamento", "Descrizione", "Importo",
          "Costo"}},
    };
}

}  // namespace

const std::vector<BankLayout>& bankLayouts() {
    static const std::vector<BankLayout> layouts = knownLayouts();
    return layouts;
}

std::string bankOf(const std::vector<std::string>& header) {
    std::vector<std::string> keys;
    for (const std::string& caption : header)
        keys.push_back(captionKey(caption));
    const BankLayout* best = nullptr;
    for (const BankLayout& layout : bankLayouts()) {
        const bool fits = std::all_of(
            layout.captions.begin(), layout.captions.end(), [&](const std::string& caption) {
                return std::find(keys.begin(), keys.end(), captionKey(caption)) != keys.end();
            });
        if (fits && (!best || layout.captions.size() > best->captions.size())) best = &layout;
    }
    return best ? best->name : std::string();
}

std::string captionKey(std::string_view caption) {
    std::string key = collapsedBlanks(caption);
    if (!key.empty() && key.back() == ':') key.pop_back();
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

}  // namespace zup::statements
