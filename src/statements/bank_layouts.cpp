#include "statements/bank_layouts.h"

#include "statements/cell_values.h"

namespace zup::statements {

namespace {

// Each bank by the captions of its export's header row.
std::vector<BankLayout> knownLayouts() {
    return {
        {.name = "Intesa Sanpaolo",
         .booking = "Data contabile",
         .valueDate = "Data valuta",
         .descriptions = {"Descrizione estesa", "Descrizione"},
         .credit = "Accrediti",
         .debit = "Addebiti"},
        {.name = "UniCredit",
         .booking = "Data Registrazione",
         .valueDate = "Data valuta",
         .descriptions = {"Descrizione"},
         .amount = "Importo (EUR)"},
        {.name = "BancoPosta",
         .booking = "Data",
         .valueDate = "Valuta",
         .descriptions = {"Descrizione operazioni"},
         .credit = "Accrediti",
         .debit = "Addebiti"},
        {.name = "Fineco",
         .booking = "Data",
         .descriptions = {"Descrizione Completa", "Descrizione"},
         .credit = "Entrate",
         .debit = "Uscite",
         .state = "Stato",
         .bookedState = "Contabilizzat"},
        {.name = "N26",
         .booking = "Booking Date",
         .valueDate = "Value Date",
         .descriptions = {"Partner Name", "Payment Reference"},
         .amount = "Amount (EUR)"},
        // Known from descriptions of their exports rather than from files seen: one of these
        // banks writing other captions is read through a column mapping the user sets.
        {.name = "BPER Banca",
         .booking = "Data operazione",
         .valueDate = "Data valuta",
         .descriptions = {"Descrizione"},
         .amount = "Importo"},
        {.name = "CheBanca!",
         .booking = "Data contabile",
         .valueDate = "Data valuta",
         .descriptions = {"Tipologia"},
         .credit = "Entrate",
         .debit = "Uscite"},
        {.name = "ING",
         .booking = "Data contabile",
         .valueDate = "Data valuta",
         .descriptions = {"Descrizione operazione", "Causale"},
         .amount = "Importo"},
        {.name = "WeBank",
         .booking = "Data contabile",
         .valueDate = "Data valuta",
         .descriptions = {"Causale / Descrizione"},
         .amount = "Importo",
         .state = "Stato",
         .bookedState = "Contabilizzat"},
        {.name = "Revolut",
         .booking = "Completed Date",
         .descriptions = {"Description"},
         .amount = "Amount",
         .fee = "Fee",
         .state = "State",
         .bookedState = "COMPLETED"},
    };
}

}  // namespace

std::vector<std::string> BankLayout::captions() const {
    std::vector<std::string> all = descriptions;
    for (const std::string* column :
         {&booking, &valueDate, &amount, &credit, &debit, &fee, &state, &reference})
        if (!column->empty()) all.push_back(*column);
    return all;
}

const std::vector<BankLayout>& bankLayouts() {
    static const std::vector<BankLayout> layouts = knownLayouts();
    return layouts;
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
