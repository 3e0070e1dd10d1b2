#!/usr/bin/env bash
# zup-cli importa on a real account with the shipped category table: a bank's CSV imported,
# imported again, an overlapping later export, a movement typed by hand met again in the file,
# --prova and refused files that leave every file of the folder as it was.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cli="$1"
categories="$2"
fixtures="$here/../statements/fixtures"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
. "$here/cli_expect.sh"

T=$'\t'
cp "$categories" CAUSALI.DBF
mkdir conti
expect 0 "" "" -- nuovo conti/conto

# Every file of the account's folder, byte for byte, and their names.
snapshot() { (cd conti && md5sum ./*); }

# A trial run writes nothing and lists what it would write.
before="$(snapshot)"
# The rows left out are named after the summary, on the standard error, with why.
intesa_left_out="Riga 7 scartata (saldo): ;;Saldo contabile iniziale;1.500,00
Riga 13 scartata (saldo): ;;Saldo contabile finale;2.991,88
Riga 17 scartata (non contabilizzato): 09/01/26;09/01/26;Pagamento POS;;-30,00;PAGAMENTO POS SUPERMERCATO;POS"
expect 0 "Da importare: 5 movimenti (Intesa Sanpaolo), entrate 1.850,00, uscite 358,12; già importati 0, probabili doppioni 0, scartati 3.
$intesa_left_out" \
"02/01/2026${T}-8.12${T}02/01/2026${T}Altre uscite${T}${T}PAGAMENTO POS CAFFÈ ROMA CARTA 1234 DEL
05/01/2026${T}1850.00${T}02/01/2026${T}Altre entrate${T}${T}ACCREDITO STIPENDIO GENNAIO ACME SRL
07/01/2026${T}-250.00${T}07/01/2026${T}Assegno emesso${T}0012345678${T}ASSEGNO N. 0012345678
07/01/2026${T}-50.00${T}07/01/2026${T}Altre uscite${T}${T}PRELIEVO BANCOMAT
07/01/2026${T}-50.00${T}07/01/2026${T}Altre uscite${T}${T}PRELIEVO BANCOMAT" -- \
  importa conti/CONTO.DBF "$fixtures/intesa.csv" --prova
[ "$(snapshot)" = "$before" ] || fail "--prova changed the account's folder"

expect 0 "$intesa_left_out" "Importati: 5 movimenti (Intesa Sanpaolo), entrate 1.850,00, uscite 358,12; già importati 0, probabili doppioni 0, scartati 3." -- \
  importa conti/CONTO.DBF "$fixtures/intesa.csv"
expect 0 "" "1.491,88" -- saldo conti/CONTO.DBF
table="$(md5sum conti/CONTO.DBF)"
expect 0 "$intesa_left_out" "Importati: 0 movimenti (Intesa Sanpaolo), entrate 0,00, uscite 0,00; già importati 5, probabili doppioni 0, scartati 3." -- \
  importa conti/CONTO.DBF "$fixtures/intesa.csv"
[ "$(md5sum conti/CONTO.DBF)" = "$table" ] || fail "importing the same file again changed the table"

# A later export that overlaps: two identical withdrawals of 07/01 were in the first file, a
# third one and a new transfer were not.
{
  echo 'Data contabile;Data valuta;Descrizione;Accrediti;Addebiti;Descrizione estesa;Effettuata tramite:'
  for n in 1 2 3; do echo '07/01/26;07/01/26;Prelievo;;-50,00;PRELIEVO BANCOMAT;ATM'; done
  echo '10/01/26;10/01/26;Bonifico;;-99,00;BONIFICO A ROSSI;Bonifico'
} > later.csv
expect 0 "" "Importati: 2 movimenti (Intesa Sanpaolo), entrate 0,00, uscite 149,00; già importati 2, probabili doppioni 0, scartati 0." -- \
  importa conti/CONTO.DBF later.csv

# A payment typed by hand two days before the bank booked it: shown, not imported unless asked.
expect 0 "" "14/01/2026${T}-45.20${T}14/01/2026${T}Addebito utenze${T}${T}Luce" -- \
  movimento conti/CONTO.DBF --data 14/01/2026 --importo 45,20 --causale "Addebito utenze" --note Luce
printf 'Data;Valuta;Addebiti;Accrediti;Descrizione operazioni\n16/01/26;16/01/26;45,20;;PAGAMENTO BOLLETTINO ENEL\n' > posta.csv
expect 0 "Riga 2 non importata (probabile doppione, stesso importo inserito a mano il 14/01/2026): 16/01/26;16/01/26;45,20;;PAGAMENTO BOLLETTINO ENEL" \
  "Importati: 0 movimenti (BancoPosta), entrate 0,00, uscite 0,00; già importati 0, probabili doppioni 1, scartati 0." -- \
  importa conti/CONTO.DBF posta.csv
expect 0 "" "Importati: 1 movimento (BancoPosta), entrate 0,00, uscite 45,20; già importati 0, probabili doppioni 0, scartati 0." -- \
  importa conti/CONTO.DBF posta.csv --tutti

# A bank's own references: OFX and camt.053 rows come back by FITID and AcctSvcrRef; and the
# spreadsheets.
expect 0 "" "Importati: 2 movimenti (OFX), entrate 1.500,00, uscite 42,30; già importati 0, probabili doppioni 0, scartati 0." -- \
  importa conti/CONTO.DBF "$fixtures/estratto1.ofx"
expect 0 "" "Importati: 0 movimenti (OFX), entrate 0,00, uscite 0,00; già importati 2, probabili doppioni 0, scartati 0." -- \
  importa conti/CONTO.DBF "$fixtures/estratto1.ofx"
expect 0 "Riga 7 scartata (non contabilizzato): 20/01/2026;;-7;Pagamento Visa Debit;PAGAMENTO ALIMENTARI;Autorizzato" \
  "Importati: 2 movimenti (Fineco), entrate 300,00, uscite 15,90; già importati 0, probabili doppioni 0, scartati 1." -- \
  importa conti/CONTO.DBF "$fixtures/fineco.xls"
expect 0 "" "Importati: 2 movimenti (Intesa Sanpaolo), entrate 1.200,00, uscite 23,50; già importati 0, probabili doppioni 0, scartati 0." -- \
  importa conti/CONTO.DBF "$fixtures/intesa.xlsx"
expect 0 "Riga 3 scartata (non contabilizzato): 2026-01-31 -15.00 EUR COMMISSIONI" \
  "Importati: 2 movimenti (camt.053), entrate 80,00, uscite 250,00; già importati 0, probabili doppioni 0, scartati 1." -- \
  importa conti/CONTO.DBF "$fixtures/camt053.xml"

# Rules of the account choose the category of the rows they fit, in order.
expect 0 "" "1. uscite, descrizione contiene \"affitto\": Bonifico in uscita" -- \
  regola conti/CONTO.DBF --contiene affitto --causale "Bonifico in uscita" --uscite
expect 0 "" "1. uscite, descrizione contiene \"affitto\": Bonifico in uscita
2. entrate e uscite, descrizione uguale a \"accredito bonifico da acme\": Bonifico in entrata" -- \
  regola conti/CONTO.DBF --uguale "accredito bonifico da acme" --causale "Bonifico in entrata"
expect 0 "" "1. entrate e uscite, descrizione uguale a \"accredito bonifico da acme\": Bonifico in entrata
2. uscite, descrizione contiene \"affitto\": Bonifico in uscita" -- \
  regola conti/CONTO.DBF --su 2
expect 0 "" "1. uscite, descrizione contiene \"affitto\": Bonifico in uscita
2. entrate e uscite, descrizione uguale a \"accredito bonifico da acme\": Bonifico in entrata" -- \
  regola conti/CONTO.DBF --giu 1
expect 1 "Regola inesistente: 3.
Il conto ha 2 regole." "" -- regola conti/CONTO.DBF --elimina 3
expect 2 "Uso: zup-cli regola FILE [--contiene TESTO | --uguale TESTO] [--causale NOME] [--entrate | --uscite] [--elimina N | --su N | --giu N] [--password P]" "" -- \
  regola conti/CONTO.DBF --elimina 1 --su 2
expect 1 "Causale sconosciuta: Nessuna.
Le causali sono quelle della tabella CAUSALI.DBF." "" -- \
  regola conti/CONTO.DBF --contiene x --causale Nessuna
expect 0 "Da importare: 3 movimenti (UniCredit), entrate 1.250,50, uscite 4.282,00; già importati 0, probabili doppioni 0, scartati 0." \
"02/02/2026${T}-4270.00${T}01/02/2026${T}Bonifico in uscita${T}${T}BONIFICO A FAVORE DI ROSSI AFFITTO
03/02/2026${T}1250.50${T}03/02/2026${T}Bonifico in entrata${T}${T}ACCREDITO BONIFICO DA ACME
04/02/2026${T}-12.00${T}04/02/2026${T}Altre uscite${T}${T}PAGAMENTO; CARTA \"ORO\"" -- \
  importa conti/CONTO.DBF "$fixtures/unicredit.csv" --prova

# A layout of no bank: refused with how to say what its columns hold; read by the columns
# given, which the account keeps for the next files with the same captions.
before="$(snapshot)"
expect 1 "Il tracciato del file non è noto:
indicare che cosa contiene ogni colonna con --colonne, per esempio --colonne data,valuta,descrizione,importo (zup-cli importa --help)." "" -- \
  importa conti/CONTO.DBF "$fixtures/carta_ignota.csv"
expect 1 "Colonne non valide: descrizione,data,saldo.
Per ogni colonna una di: data, valuta, descrizione, importo, importo-inverso, entrate, uscite, stato, commissione, - (da ignorare)." "" -- \
  importa conti/CONTO.DBF "$fixtures/carta_ignota.csv" --colonne descrizione,data,saldo
expect 1 "Indicare almeno una colonna con la descrizione." "" -- \
  importa conti/CONTO.DBF "$fixtures/carta_ignota.csv" --colonne -,data,valuta,importo
expect 0 "Da importare: 3 movimenti (colonne impostate), entrate 40,00, uscite 1.014,50; già importati 0, probabili doppioni 0, scartati 0." \
"02/03/2026${T}-12.50${T}03/03/2026${T}Altre uscite${T}${T}PAGAMENTO POS BAR CENTRALE
15/03/2026${T}40.00${T}16/03/2026${T}Altre entrate${T}${T}RIMBORSO AMAZON
31/03/2026${T}-1002.00${T}31/03/2026${T}Altre uscite${T}${T}CANONE MENSILE" -- \
  importa conti/CONTO.DBF "$fixtures/carta_ignota.csv" --colonne descrizione,data,valuta,importo-inverso --prova
[ "$(snapshot)" = "$before" ] || fail "--prova with --colonne changed the account's folder"
expect 0 "" "Importati: 3 movimenti (colonne impostate), entrate 40,00, uscite 1.014,50; già importati 0, probabili doppioni 0, scartati 0." -- \
  importa conti/CONTO.DBF "$fixtures/carta_ignota.csv" --colonne descrizione,data,valuta,importo-inverso
printf 'CAUSALE;Giorno;Accredito il;Importo;Note\nPAGAMENTO POS BAR CENTRALE;03/02/2026;03/03/2026;12.50;x\nBONIFICO;04/01/2026;04/02/2026;-7.00;\n' > carta_aprile.csv
expect 0 "" "Importati: 1 movimento (colonne impostate), entrate 7,00, uscite 0,00; già importati 1, probabili doppioni 0, scartati 0." -- \
  importa conti/CONTO.DBF carta_aprile.csv

# Nothing left out unsaid: every row not written is named on the standard error with why. A row
# that looks like a movement but cannot be read makes the import partial (status 3), the rows
# read are written, and the file imported again once mended adds exactly the rows missing.
expect 0 "" "" -- nuovo conti/parziale
{
  echo 'Data;Valuta;Addebiti;Accrediti;Descrizione operazioni'
  echo '02/02/26;02/02/26;10,00;;PAGAMENTO UNO'
  echo '31/02/26;03/02/26;20,00;;PAGAMENTO DUE'
  echo '04/02/26;04/02/26;30,005;;PAGAMENTO TRE'
  echo '28/02/26;;;100,00;SALDO FINALE'
} > parziale.csv
expect 3 "Riga 3 scartata (data contabile non leggibile: \"31/02/26\"): 31/02/26;03/02/26;20,00;;PAGAMENTO DUE
Riga 4 scartata (importo con frazioni di centesimo: \"30,005\"): 04/02/26;04/02/26;30,005;;PAGAMENTO TRE
Riga 5 scartata (saldo): 28/02/26;;;100,00;SALDO FINALE
Importazione parziale: 2 righe non lette." \
  "Importati: 1 movimento (BancoPosta), entrate 0,00, uscite 10,00; già importati 0, probabili doppioni 0, scartati 3." -- \
  importa conti/PARZIALE.DBF parziale.csv
sed -i 's#^31/02/26#03/02/26#; s#30,005#30,05#' parziale.csv
expect 0 "Riga 5 scartata (saldo): 28/02/26;;;100,00;SALDO FINALE" \
  "Importati: 2 movimenti (BancoPosta), entrate 0,00, uscite 50,05; già importati 1, probabili doppioni 0, scartati 1." -- \
  importa conti/PARZIALE.DBF parziale.csv
expect 0 "" "-60,05" -- saldo conti/PARZIALE.DBF

# The same days exported again in another format: the rows the account already holds, whatever
# brought them, are probable duplicates; a cheque typed by hand months before the bank cashed
# it is found by its number; a cheque paid out goes to the issued cheques.
expect 0 "" "" -- nuovo conti/formati
"$cli" importa conti/FORMATI.DBF "$fixtures/intesa.csv" >/dev/null 2>&1 || fail "importa intesa.csv"
ofx() {
  printf 'OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>%s\n<BANKTRANLIST>\n' "$1"
  shift
  printf '%s\n' "$@"
  printf '</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n'
}
ofx EUR '<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20260105<DTAVAIL>20260102<TRNAMT>1850.00<FITID>B1<NAME>STIPENDIO ACME</STMTTRN>' \
  '<STMTTRN><TRNTYPE>ATM<DTPOSTED>20260107<TRNAMT>-50.00<FITID>B2<NAME>PRELIEVO</STMTTRN>' \
  '<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260112<TRNAMT>-20.00<FITID>B3<NAME>BONIFICO</STMTTRN>' > stessi_giorni.ofx
expect 0 "Riga 1 non importata (probabile doppione, stesso importo registrato il 05/01/2026): 20260105 1850.00 CREDIT STIPENDIO ACME
Riga 2 non importata (probabile doppione, stesso importo registrato il 07/01/2026): 20260107 -50.00 ATM PRELIEVO" \
  "Importati: 1 movimento (OFX), entrate 0,00, uscite 20,00; già importati 0, probabili doppioni 2, scartati 0." -- \
  importa conti/FORMATI.DBF stessi_giorni.ofx
expect 0 "" "10/12/2025${T}-75.00${T}10/12/2025${T}Assegno emesso${T}1000${T}" -- \
  movimento conti/FORMATI.DBF --data 10/12/2025 --importo 75,00 --causale "Assegno emesso" --assegno 1000
printf 'Data;Valuta;Addebiti;Accrediti;Descrizione operazioni\n20/01/26;20/01/26;75,00;;ASSEGNO N. 1000\n21/01/26;21/01/26;60,00;;ASSEGNO N. 2000\n' > assegni.csv
expect 0 "Da importare: 1 movimento (BancoPosta), entrate 0,00, uscite 60,00; già importati 0, probabili doppioni 1, scartati 0.
Riga 2 non importata (probabile doppione, assegno n. 1000 già registrato il 10/12/2025): 20/01/26;20/01/26;75,00;;ASSEGNO N. 1000" \
  "21/01/2026${T}-60.00${T}21/01/2026${T}Assegno emesso${T}2000${T}ASSEGNO N. 2000" -- \
  importa conti/FORMATI.DBF assegni.csv --prova

# A statement in another currency: named in the summary; refused by an account that imported
# statements in euro.
ofx USD '<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260112<TRNAMT>-20.00<FITID>D1<NAME>AMAZON</STMTTRN>' > dollari.ofx
before="$(snapshot)"
expect 1 "L'estratto conto è in USD, ma il conto ha importato estratti in EUR." "" -- \
  importa conti/FORMATI.DBF dollari.ofx
expect 2 "L'estratto conto è in USD, ma il conto ha importato estratti in EUR." "" -- \
  riconcilia conti/FORMATI.DBF dollari.ofx
[ "$(snapshot)" = "$before" ] || fail "a statement in another currency changed the account's folder"
expect 0 "" "" -- nuovo conti/dollari
expect 0 "" "Importati: 1 movimento (OFX, in USD), entrate 0,00, uscite 20,00; già importati 0, probabili doppioni 0, scartati 0." -- \
  importa conti/DOLLARI.DBF dollari.ofx

# Refused files: a clear message, status 1, every file as it was and no new one.
before="$(snapshot)"
printf 'Colonna;Altra\n1;2\n' > unknown.csv
expect 1 "Il tracciato del file non è noto:
indicare che cosa contiene ogni colonna con --colonne, per esempio --colonne data,valuta,descrizione,importo (zup-cli importa --help)." "" -- importa conti/CONTO.DBF unknown.csv
expect 1 "Impossibile leggere il file $scratch/missing.csv." "" -- \
  importa conti/CONTO.DBF "$scratch/missing.csv"
: > empty.csv
expect 1 "Il file empty.csv è vuoto." "" -- importa conti/CONTO.DBF empty.csv
printf '\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' > old.xls
expect 1 "Il file è danneggiato o non è una cartella di lavoro XLS." "" -- importa conti/CONTO.DBF old.xls
head -c 1000 "$fixtures/intesa.xlsx" > cut.xlsx
expect 1 "Il file è danneggiato o non è una cartella di lavoro XLSX." "" -- importa conti/CONTO.DBF cut.xlsx
expect 2 "Uso: zup-cli importa FILE ESTRATTO [--colonne RUOLI] [--prova] [--tutti] [--password P]" "" -- \
  importa conti/CONTO.DBF
[ "$(snapshot)" = "$before" ] || fail "a refused import changed the account's folder"

[ "$failures" -eq 0 ] || exit 1
echo "cli_import: ok"
