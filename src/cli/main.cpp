// zup-cli: the program's logic from a shell, for scripts and batch work. It works in the
// current folder like the program (CAUSALI.DBF, NET and ZUP.INI live there), with the same
// files, rules and messages; the messages go to the standard error.
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/account_commands_cli.h"
#include "cli/cheque_register_command.h"
#include "cli/console_port.h"
#include "cli/import_command.h"
#include "cli/interest_command.h"
#include "cli/movement_command.h"
#include "cli/print_balance_command.h"
#include "cli/reconcile_command.h"
#include "cli/repair_command.h"
#include "cli/rule_command.h"
#include "cli/search_command.h"
#include "cli/totals_command.h"
#include "movements/business_calendar.h"
#include "movements/value_date.h"
#include "support/calendar_names.h"
#include "support/date.h"
#include "support/paths.h"
#include "support/program.h"

namespace {

using zup::support::Date;
using Arguments = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;
    const char* help;
    int (*run)(const Arguments&);
};

bool readDate(std::string_view text, Date& date) {
    const auto parsed = Date::fromText(text);
    if (!parsed || parsed->isEmpty()) {
        std::cerr << "Data non valida: " << text << '\n';
        return false;
    }
    date = *parsed;
    return true;
}

// A number of business days a category could hold. Beyond that the command refuses rather than
// count to the limit: the user asked for exactly that many days.
bool readOffset(const std::string& text, int& offset) {
    const bool plus = text.size() > 1 && text[0] == '+' && text[1] != '-';
    const char* first = text.data() + (plus ? 1 : 0);
    const char* last = text.data() + text.size();
    long long value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || end != last) {
        std::cerr << "Numero non valido: " << text << '\n';
        return false;
    }
    if (error != std::errc() || value < zup::movements::kLowestOffset ||
        value > zup::movements::kHighestOffset) {
        std::cerr << "Giorni non validi: " << text << ".\nI giorni lavorativi vanno da "
                  << zup::movements::kLowestOffset << " a " << zup::movements::kHighestOffset
                  << ".\n";
        return false;
    }
    offset = static_cast<int>(value);
    return true;
}

void printDate(Date date) {
    std::cout << zup::support::CDAY(date) << ' ' << date.toText() << '\n';
}

int valueDateCommand(const Arguments& args) {
    Date date;
    int offset = 0;
    if (args.size() != 2) return -1;
    if (!readDate(args[0], date) || !readOffset(args[1], offset)) return 1;
    printDate(zup::movements::VALUTA(date, offset));
    return 0;
}

int holidayCommand(const Arguments& args) {
    Date date;
    if (args.size() != 1) return -1;
    if (!readDate(args[0], date)) return 1;
    std::cout << (zup::movements::ISFEST(date) ? "sì" : "no") << '\n';
    return 0;
}

// Reports are laid out and written by the program's own printing code; the renderer it needs
// is loaded by the command itself, so that no other command pays for it.
int printCommand(const Arguments& args) {
    if (args.empty()) return -1;
    const Arguments rest(args.begin() + 1, args.end());
    zup::cli::ConsolePort port;
    if (args[0] == "saldo") return zup::cli::printBalanceCommand(rest);
    if (args[0] == "totali") return zup::cli::printTotalsCommand(rest);
    if (args[0] == "riepilogo") return zup::cli::printSummaryCommand(rest);
    if (args[0] == "ricerca") return zup::cli::printSearchCommand(rest);
    if (args[0] == "assegni") return zup::cli::printChequeRegisterCommand(rest);
    if (args[0] == "scalare") return zup::cli::printInterestCommand(rest);
    if (args[0] == "grafico") return zup::cli::printChartCommand(rest);
    return -1;
}

const Command kCommands[] = {
    {"nuovo", "nuovo FILE [--sostituisci]",
     "Crea un conto nuovo (FILE.DBF e FILE.CFG). Un conto esistente viene sostituito solo con "
     "--sostituisci.",
     zup::cli::newAccountCommand},
    {"elenco", "elenco FILE [--password P]",
     "Elenca i movimenti del conto in ordine di data, un movimento per riga, campi separati da "
     "TAB: data, importo, valuta, causale, assegno, note.",
     zup::cli::listCommand},
    {"saldo", "saldo FILE [--password P]",
     "Stampa il saldo del conto come lo calcola la finestra del conto, con tutte le cifre.",
     zup::cli::balanceCommand},
    {"movimento",
     "movimento FILE --data GG/MM/AAAA --importo IMPORTO --causale NOME [--valuta GG/MM/AAAA] "
     "[--assegno N] [--note TESTO] [--password P]",
     "Aggiunge un movimento come lo registra la finestra \"Nuovo movimento\": importo positivo "
     "all'italiana (1.234,50), segno e valuta dalla causale. Stampa il movimento come elenco.",
     zup::cli::movementCommand},
    {"totali", "totali FILE [--password P]",
     "Stampa i totali generali del conto come li mostra la finestra \"Totali generali\".",
     zup::cli::totalsCommand},
    {"ricerca",
     "ricerca FILE [--dal GG/MM/AAAA] [--al GG/MM/AAAA] [--valuta-dal GG/MM/AAAA] "
     "[--valuta-al GG/MM/AAAA] [--causale NOME] [--note TESTO] [--password P]",
     "Cerca i movimenti come la finestra \"Ricerca movimenti\" e ne stampa il risultato come lo "
     "mostra (120 colonne, con il totale): date comprese, causale intera, testo delle note "
     "ovunque, maiuscole e minuscole indifferenti. Senza criteri elenca tutti i movimenti.",
     zup::cli::searchCommand},
    {"assegni", "assegni FILE [--password P]",
     "Stampa il registro degli assegni emessi come lo mostra la finestra \"Assegni emessi\" "
     "(93 colonne, in ordine di data).",
     zup::cli::chequeRegisterCommand},
    {"scalare",
     "scalare FILE --dal GG/MM/AAAA --al GG/MM/AAAA [--tasso-avere X] [--tasso-dare Y] "
     "[--password P]",
     "Stampa lo scalare per valuta del periodo come lo mostra la finestra \"Scalare e "
     "interessi\": saldi per valuta con giorni e numeri, interessi ai tassi annui indicati (in "
     "percentuale, con la virgola; 0 se omessi), ritenuta fiscale, giacenza media e imposta di "
     "bollo.",
     zup::cli::interestCommand},
    {"importa", "importa FILE ESTRATTO [--colonne RUOLI] [--prova] [--tutti] [--password P]",
     "Importa i movimenti nuovi di un estratto conto della banca (CSV, XLSX, XLS o tabella HTML "
     "di Intesa Sanpaolo, UniCredit, BancoPosta, Fineco, BPER Banca, CheBanca!, ING, WeBank, N26, "
     "Revolut; OFX; camt.053) e stampa "
     "il riepilogo, poi sullo standard error ogni riga non importata con il suo numero, il suo "
     "testo e il motivo (saldo, totale, non contabilizzato, importo zero, in altra valuta, data "
     "o importo non leggibile, probabile doppione). Le righe già importate, quelle non "
     "contabilizzate, i saldi e i totali non vengono mai importati; i probabili doppioni (stesso "
     "importo di un movimento del conto entro 4 giorni, o stesso assegno) solo con --tutti. Un "
     "assegno va nella causale \"Assegno emesso\" se nessuna regola dice altro. Un estratto "
     "in una valuta diversa da quella degli estratti già importati viene rifiutato; uno di un "
     "altro IBAN solo con --tutti. Esce con 0 se ogni riga del file è importata o riconosciuta, "
     "con 3 (importazione parziale) se qualche movimento non si è potuto leggere (gli altri "
     "vengono importati; corretto il file o le colonne, importarlo di nuovo aggiunge solo "
     "quelli mancanti), con 4 se i movimenti sono stati scritti ma non si è potuta aggiornare "
     "la memoria delle importazioni (per esempio a disco pieno: la prossima importazione o "
     "apertura del conto la completa e riconosce quelle righe come già importate), con 1 se "
     "l'importazione è rifiutata o non riesce (e allora nulla è scritto). Con --prova non scrive "
     "nulla e "
     "stampa i movimenti che importerebbe come elenco, e le stesse righe non importate. Per un "
     "file di cui il programma non conosce le "
     "colonne, --colonne dice che cosa contiene ognuna, da sinistra, separate da virgole: data "
     "(contabile), valuta, descrizione, importo (con segno, negativo per le uscite), "
     "importo-inverso (positivo per le uscite), entrate, uscite, stato (le righe ancora in "
     "attesa non vengono importate), commissione (tolta dall'importo), - (da ignorare); per "
     "esempio --colonne data,-,descrizione,importo. Le righe dei movimenti sono quelle sotto la "
     "riga dei titoli delle colonne, o tutte se la prima contiene già una data e un importo; "
     "quando l'importazione è scritta il conto ricorda le colonne e le "
     "usa da sé per i file successivi con gli stessi titoli.",
     zup::cli::importCommand},
    {"regola",
     "regola FILE [--contiene TESTO | --uguale TESTO] [--causale NOME] [--entrate | --uscite] "
     "[--elimina N | --su N | --giu N] [--password P]",
     "Aggiunge una regola del conto per le importazioni: le righe la cui descrizione contiene "
     "(o è) il testo, solo entrate o solo uscite se indicato, prendono la causale. --elimina "
     "toglie la regola numero N, --su e --giu la spostano di un posto. Elenca poi le "
     "regole del conto nell'ordine in cui si applicano; senza altro le elenca soltanto.",
     zup::cli::ruleCommand},
    {"riconcilia", "riconcilia FILE ESTRATTO [--saldo IMPORTO] [--tutti] [--password P]",
     "Confronta il conto con un estratto conto della banca (nei formati di \"importa\"): "
     "stampa i movimenti abbinati (per importazione, numero di assegno, o importo e data entro "
     "4 giorni), quelli solo nell'estratto conto, quelli del conto solo nel periodo "
     "dell'estratto, le valute diverse, le righe scartate con il motivo, il saldo della banca, "
     "quello del conto all'ultimo giorno dell'estratto e la differenza. --saldo indica il saldo "
     "finale della banca quando l'estratto non lo riporta; --tutti confronta anche l'estratto di "
     "un altro IBAN. Esce con 0 se tutto è abbinato, nessun movimento è illeggibile e la "
     "differenza è zero, con 1 altrimenti, con 2 se il confronto non si può fare.",
     zup::cli::reconcileCommand},
    {"stampa",
     "stampa saldo|totali|riepilogo|ricerca|assegni|scalare|grafico FILE [CRITERI] "
     "--pdf FILE.pdf [--password P]",
     "Scrive in un file PDF il prospetto del saldo, i totali generali, il riepilogo (uscite per "
     "causale, riepilogo mensile, dettaglio uscite), il risultato di una ricerca (con i criteri "
     "di \"ricerca\", pagine orizzontali), il registro degli assegni emessi, lo scalare (con "
     "periodo e tassi di \"scalare\") o il grafico del saldo per valuta e dei movimenti mensili "
     "(con --dal e --al).",
     printCommand},
    {"ripara", "ripara FILE [--password P]",
     "Ripara un conto che risulta corrotto: prima ne fa una copia (FILE_COPIA.DBF e "
     "FILE_COPIA.CFG, o FILE_COPIA2... se il nome è già preso), poi sposta i record che non si "
     "possono leggere nella tabella FILE_SCARTI.DBF (stessi campi del conto più NUMERO, il "
     "numero del record nel conto) e tiene nel conto, nel loro ordine, tutti i movimenti "
     "leggibili. Stampa quanti movimenti ha conservato, quanti record ha spostato e il nome "
     "della copia. Un conto che non ha bisogno di riparazioni non viene cambiato. Esce con 0 se "
     "il conto è riparato o non ne aveva bisogno, con 1 se la riparazione è rifiutata o non "
     "riesce (e allora il conto resta com'era).",
     zup::cli::repairCommand},
    {"valuta", "valuta GG/MM/AAAA GIORNI",
     "Calcola la data valuta spostando la data di GIORNI giorni lavorativi (da -99 a 999).",
     valueDateCommand},
    {"festivo", "festivo GG/MM/AAAA", "Dice se il giorno non è lavorativo.", holidayCommand},
};

int usage(std::ostream& out, int status) {
    out << "Uso: zup-cli COMANDO [ARGOMENTI]\n"
           "Lavora nella cartella corrente, con i file e le regole di ZUP - Brivatta.\n\n"
           "Comandi:\n";
    for (const Command& c : kCommands)
        out << "  " << c.usage << "\n      " << c.help << '\n';
    out << "\nzup-cli COMANDO --help mostra l'aiuto di un comando.\n";
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The current folder is the program folder, as for the program started by its launcher.
    zup::support::settleInWorkingFolder();
    const std::string name = argc > 1 ? argv[1] : "";
    if (name == "--help" || name == "-h") return usage(std::cout, 0);
    const Arguments args(argv + std::min(argc, 2), argv + argc);
    for (const Command& c : kCommands) {
        if (name != c.name) continue;
        if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
            std::cout << "Uso: zup-cli " << c.usage << '\n' << c.help << '\n';
            return 0;
        }
        const int status = c.run(args);
        if (status >= 0) return status;
        std::cerr << "Uso: zup-cli " << c.usage << '\n';
        return 2;
    }
    return usage(std::cerr, 2);
}
