#!/usr/bin/env bash
# zup-cli riconcilia on a real account with the shipped category table: movements typed by hand
# matched to a statement by amount and day, a cheque by its number, the value dates that differ
# and the closing balance of the file or typed; status 0 only when the books agree.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cli="$1"
categories="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
. "$here/cli_expect.sh"

T=$'\t'
cp "$categories" CAUSALI.DBF
mkdir conti
expect 0 "" "" -- nuovo conti/conto
typed() { "$cli" movimento conti/CONTO.DBF "$@" >/dev/null || fail "movimento $*"; }
typed --data 20/02/2026 --importo 250,00 --causale "Assegno emesso" --assegno 123456
typed --data 03/03/2026 --importo 45,20 --causale "Addebito utenze" --note Luce
typed --data 04/03/2026 --importo 300,00 --causale "Versamento contanti"

{
  echo 'Data;Valuta;Addebiti;Accrediti;Descrizione operazioni'
  echo '02/03/26;02/03/26;45,20;;PAGAMENTO BOLLETTINO ENEL'
  echo '04/03/26;05/03/26;;300,00;VERSAMENTO CONTANTI'
  echo '05/03/26;05/03/26;250,00;;ASSEGNO N. 0000123456'
  echo '31/03/26;;;4,80;SALDO FINALE'
} > posta.csv
matched="Estratto conto BancoPosta dal 02/03/2026 al 05/03/2026
Abbinati (3):
02/03/2026${T}-45,20${T}PAGAMENTO BOLLETTINO ENEL${T}03/03/2026${T}Addebito utenze${T}importo e data
04/03/2026${T}300,00${T}VERSAMENTO CONTANTI${T}04/03/2026${T}Versamento contanti${T}importo e data
05/03/2026${T}-250,00${T}ASSEGNO N. 0000123456${T}20/02/2026${T}Assegno emesso${T}assegno
Solo nell'estratto conto (0):"
# Typed a day late, typed without the bank's day, written weeks before it was cashed.
valueDates="Valute diverse (3):
02/03/2026${T}-45,20${T}banca 02/03/2026${T}conto 03/03/2026${T}PAGAMENTO BOLLETTINO ENEL
04/03/2026${T}300,00${T}banca 05/03/2026${T}conto 04/03/2026${T}VERSAMENTO CONTANTI
05/03/2026${T}-250,00${T}banca 05/03/2026${T}conto 20/02/2026${T}ASSEGNO N. 0000123456"
# The rows that are no movement are listed with why.
balanceRow="Scartati (1):
riga 5${T}saldo${T}31/03/26;;;4,80;SALDO FINALE"
expect 0 "" "$matched
Solo nel conto (0):
$valueDates
$balanceRow
Saldo della banca: 4,80
Saldo del conto al 05/03/2026: 4,80
Differenza: 0,00" -- riconcilia conti/CONTO.DBF posta.csv

# A movement of the statement's days the bank does not have; one after them changes nothing.
typed --data 04/03/2026 --importo 10,00 --causale "Prelievo bancomat"
typed --data 06/03/2026 --importo 99,00 --causale "Prelievo bancomat"
expect 1 "" "$matched
Solo nel conto (1):
04/03/2026${T}-10,00${T}04/03/2026${T}Prelievo bancomat${T}${T}
$valueDates
$balanceRow
Saldo della banca: 4,80
Saldo del conto al 05/03/2026: -5,20
Differenza: 10,00" -- riconcilia conti/CONTO.DBF posta.csv

# A movement of the file that cannot be read leaves the check undone, whatever else agrees.
{ cat posta.csv; echo '31/02/26;;1,00;;PAGAMENTO ILLEGGIBILE'; } > illeggibile.csv
"$cli" riconcilia conti/CONTO.DBF illeggibile.csv > out.txt 2>&1
status=$?
[ "$status" = 1 ] || fail "riconcilia with an unreadable row: status $status"
grep -qx "riga 6${T}data contabile non leggibile: \"31/02/26\"${T}31/02/26;;1,00;;PAGAMENTO ILLEGGIBILE" out.txt ||
  fail "riconcilia does not list the unreadable row: $(cat out.txt)"

# Without a closing balance in the file: typed with --saldo (read as the movement form reads an
# amount, "." before other than three digits being the decimal point), or the check cannot agree.
grep -v 'SALDO FINALE' posta.csv > senza_saldo.csv
for typed in -5,20 -5.20 -5.2; do
  expect 1 "" "$matched
Solo nel conto (1):
04/03/2026${T}-10,00${T}04/03/2026${T}Prelievo bancomat${T}${T}
$valueDates
Scartati (0):
Saldo della banca: -5,20 (indicato)
Saldo del conto al 05/03/2026: -5,20
Differenza: 0,00" -- riconcilia conti/CONTO.DBF senza_saldo.csv --saldo "$typed"
done
expect 1 "" "$matched
Solo nel conto (1):
04/03/2026${T}-10,00${T}04/03/2026${T}Prelievo bancomat${T}${T}
$valueDates
Scartati (0):
Saldo della banca: non indicato
Saldo del conto al 05/03/2026: -5,20
Differenza: non calcolabile" -- riconcilia conti/CONTO.DBF senza_saldo.csv

# A layout of no bank: told how the account learns its columns; read by them once it has.
printf 'Giorno;Cosa;Quanto\n04/03/2026;VERSAMENTO;300,00\n' > ignoto.csv
expect 2 "Il tracciato del file non è noto al conto:
lo si fa conoscere importando l'estratto conto con zup-cli importa --colonne." "" -- \
  riconcilia conti/CONTO.DBF ignoto.csv
"$cli" importa conti/CONTO.DBF ignoto.csv --colonne data,descrizione,importo >/dev/null 2>&1 ||
  fail "importa --colonne"
expect 1 "" "Estratto conto con colonne impostate dal 04/03/2026 al 04/03/2026
Abbinati (1):
04/03/2026${T}300,00${T}VERSAMENTO${T}04/03/2026${T}Versamento contanti${T}importo e data
Solo nell'estratto conto (0):
Solo nel conto (1):
04/03/2026${T}-10,00${T}04/03/2026${T}Prelievo bancomat${T}${T}
Valute diverse (0):
Scartati (0):
Saldo della banca: non indicato
Saldo del conto al 04/03/2026: -5,20
Differenza: non calcolabile" -- riconcilia conti/CONTO.DBF ignoto.csv

# Checks that cannot be made: status 2, the account as it was.
before="$(cd conti && md5sum ./*)"
expect 2 "Impossibile leggere il file $scratch/missing.csv." "" -- \
  riconcilia conti/CONTO.DBF "$scratch/missing.csv"
printf 'Data;Valuta;Addebiti;Accrediti;Descrizione operazioni\n31/03/26;;;4,80;SALDO FINALE\n' > solo_saldo.csv
expect 2 "L'estratto conto non contiene movimenti contabilizzati da riconciliare." "" -- \
  riconcilia conti/CONTO.DBF solo_saldo.csv
expect 2 "Uso: zup-cli riconcilia FILE ESTRATTO [--saldo IMPORTO] [--tutti] [--password P]" "" -- \
  riconcilia conti/CONTO.DBF posta.csv --saldo dieci
[ "$(cd conti && md5sum ./*)" = "$before" ] || fail "riconcilia changed the account's folder"

[ "$failures" -eq 0 ] || exit 1
echo "cli_reconcile: ok"
