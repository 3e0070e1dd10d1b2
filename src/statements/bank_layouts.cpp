#include "statements/bank_layouts.h"

#include "statements/cell_values.h"

namespace zup::statements {

namespace {

std::vector<BankLayout> knownLayouts() {
    std::vector<BankLayout> layouts;
    BankLayout intesa;
    intesa.name = "Intesa Sanpaolo";
    intesa.booking = "Data contabile";
    intesa.valueDate = "Data valuta";
    intesa.descriptions = {"Descrizione estesa", "Descrizione"};
    intesa.credit = "Accrediti";
    intesa.debit = "Addebiti";
    layouts.push_back(intesa);

    BankLayout unicredit;
    unicredit.name = "UniCredit";
    unicredit.booking = "Data Registrazione";
    unicredit.valueDate = "Data valuta";
    unicredit.descriptions = {"Descrizione"};
    unicredit.amount = "Importo (EUR)";
    layouts.push_back(unicredit);

    BankLayout bancoPosta;
    bancoPosta.name = "BancoPosta";
    bancoPosta.booking = "Data";
    bancoPosta.valueDate = "Valuta";
    bancoPosta.descriptions = {"Descrizione operazioni"};
    bancoPosta.credit = "Accrediti";
    bancoPosta.debit = "Addebiti";
    layouts.push_back(bancoPosta);

    BankLayout fineco;
    fineco.name = "Fineco";
    fineco.booking = "Data";
    fineco.descriptions = {"Descrizione Completa", "Descrizione"};
    fineco.credit = "Entrate";
    fineco.debit = "Uscite";
    fineco.state = "Stato";
    fineco.bookedState = "Contabilizzat";
    layouts.push_back(fineco);

    BankLayout n26;
    n26.name = "N26";
    n26.booking = "Booking Date";
    n26.valueDate = "Value Date";
    n26.descriptions = {"Partner Name", "Payment Reference"};
    n26.amount = "Amount (EUR)";
    layouts.push_back(n26);

    BankLayout revolut;
    revolut.name = "Revolut";
    revolut.booking = "Completed Date";
    revolut.descriptions = {"Description"};
    revolut.amount = "Amount";
    revolut.fee = "Fee";
    revolut.state = "State";
    revolut.bookedState = "COMPLETED";
    layouts.push_back(revolut);
    return layouts;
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
