#!/usr/bin/env bash
# zup-cli ricerca and assegni on a real account with the shipped category table: the texts the
# dialogs show, byte for byte (LF line ends, trailing blanks kept), the refusals, and the
# printed reports as PDFs read back with pdftotext.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cli="$1"
categories="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
. "$here/cli_expect.sh"
# Widths count characters; the renderer of the PDFs wants a runtime folder of its own.
export LC_ALL=C.UTF-8
mkdir -m 700 "$scratch/run"
export XDG_RUNTIME_DIR="$scratch/run"

cp "$categories" CAUSALI.DBF
expect 0 "" "" -- nuovo conto
add() {
  "$cli" movimento CONTO.DBF "$@" >/dev/null || fail "movimento $*"
}
add --data 05/03/2026 --importo 1.234,50 --causale "Assegno emesso" --assegno 123 --note "Affitto MARZO"
add --data 01/03/2026 --importo 50 --causale "Prelievo bancomat" --note "spesa"
add --data 05/03/2026 --importo 20 --causale "Assegno emesso" --assegno 124
add --data 02/03/2026 --importo 2000 --causale "Accredito stipendio" --note "stipendio marzo"
add --data 03/03/2026 --importo 15 --causale "Pagamento POS" --note "Più caffè"

rule120="$(printf -- '-%.0s' $(seq 120))"
rule93="$(printf -- '-%.0s' $(seq 93))"
heading120='   DATA          IMPORTO   CAUSALE                      VALUTA    N. ASSEGNO    NOTE                                    '
heading93='   DATA           IMPORTO    VALUTA    N. ASSEGNO    NOTE                                    '
# TEXT WIDTH: the text left-aligned in WIDTH characters (a negative width: right-aligned).
pad() {
  local blanks=$(( ${2#-} - ${#1} ))
  if [ "$2" -lt 0 ]; then printf '%*s%s' "$blanks" '' "$1"; else printf '%s%*s' "$1" "$blanks" ''; fi
}
found() {
  echo "$(pad "$1" 10)  $(pad "$2" -13)  $(pad "$3" 25)  $(pad "$4" 10)  $(pad "$5" 12)  $(pad "$6" 40)"
}
cheque() {
  echo "$(pad "$1" 10)  $(pad "$2" -13)  $(pad "$3" 10)  $(pad "$4" 12)  $(pad "$5" 40)"
}

expect 0 "" "$heading120
$rule120
$(found 01/03/2026 "50,00-" "Prelievo bancomat" 02/03/2026 "" spesa)
$(found 02/03/2026 "2.000,00 " "Accredito stipendio" 02/03/2026 "" "stipendio marzo")
$(found 03/03/2026 "15,00-" "Pagamento POS" 03/03/2026 "" "Più caffè")
$(found 05/03/2026 "1.234,50-" "Assegno emesso" 05/03/2026 123 "Affitto MARZO")
$(found 05/03/2026 "20,00-" "Assegno emesso" 05/03/2026 124 "")
$rule120
TOTALE:           680,50 " -- ricerca CONTO.DBF

# Lines of exactly 120 characters, trailing blanks and LF kept, one final LF.
"$cli" ricerca CONTO.DBF --note MARZO >found.txt
[ "$(awk '{ print length($0) }' found.txt | sort -nu | head -3 | tr '\n' ' ')" = "25 120 " ] ||
  fail "ricerca: line lengths"
[ "$(tail -c 1 found.txt | od -An -c | tr -d ' ')" = '\n' ] || fail "ricerca: final line end"
! grep -q $'\r' found.txt || fail "ricerca: CR in the output"

expect 0 "" "$heading120
$rule120
$(found 02/03/2026 "2.000,00 " "Accredito stipendio" 02/03/2026 "" "stipendio marzo")
$(found 05/03/2026 "1.234,50-" "Assegno emesso" 05/03/2026 123 "Affitto MARZO")
$rule120
TOTALE:           765,50 " -- ricerca CONTO.DBF --note marzo --dal 02/03/2026 --al 05/03/2026
expect 0 "" "$heading120
$rule120
$(found 03/03/2026 "15,00-" "Pagamento POS" 03/03/2026 "" "Più caffè")
$rule120
TOTALE:            15,00-" -- ricerca CONTO.DBF --causale "pagamento pos" --note "PIÙ CAFFÈ"
expect 0 "" "$heading120
$rule120
$rule120
TOTALE:                  " -- ricerca CONTO.DBF --dal 05/03/2026 --al 01/03/2026
expect 0 "" "$heading120
$rule120
$(found 01/03/2026 "50,00-" "Prelievo bancomat" 02/03/2026 "" spesa)
$rule120
TOTALE:            50,00-" -- ricerca CONTO.DBF --valuta-dal 02/03/2026 --valuta-al 02/03/2026 \
  --causale "Prelievo bancomat"

expect 0 "" "$heading93
$rule93
$(cheque 05/03/2026 1.234,50 05/03/2026 123 "Affitto MARZO")
$(cheque 05/03/2026 20,00 05/03/2026 124 "")" -- assegni CONTO.DBF
expect 0 "" "" -- nuovo vuoto
expect 0 "" "$heading93
$rule93" -- assegni VUOTO.DBF

# Refusals: nothing is searched, nothing changes.
before="$(md5sum CONTO.DBF CONTO.CFG)"
expect 1 "Data non valida: 31/02/2026." "" -- ricerca CONTO.DBF --dal 31/02/2026
expect 1 "Causale sconosciuta: Prelievo.
Le causali sono quelle della tabella CAUSALI.DBF." "" -- ricerca CONTO.DBF --causale Prelievo
expect 1 "Note troppo lunghe: al massimo 40 caratteri." "" -- \
  ricerca CONTO.DBF --note "$(printf 'x%.0s' $(seq 41))"
expect 2 "Uso: zup-cli ricerca FILE [--dal GG/MM/AAAA] [--al GG/MM/AAAA] [--valuta-dal GG/MM/AAAA] [--valuta-al GG/MM/AAAA] [--causale NOME] [--note TESTO] [--password P]" "" -- \
  ricerca CONTO.DBF --data 01/03/2026
expect 2 "Uso: zup-cli assegni FILE [--password P]" "" -- assegni CONTO.DBF --note x
expect 2 "Uso: zup-cli stampa assegni FILE --pdf FILE.pdf [--password P]" "" -- \
  stampa assegni CONTO.DBF
[ "$(md5sum CONTO.DBF CONTO.CFG)" = "$before" ] || fail "a search changed the account"
[ ! -e CONTO.NTX ] || fail "the date index was left behind"

# The printed reports: the page header, the columns and the page number.
expect 0 "" "" -- stampa ricerca CONTO.DBF --note marzo --pdf ricerca.pdf
text="$(pdftotext -layout ricerca.pdf - 2>/dev/null)"
for line in "MOVIMENTI" "Data: $(date +%d/%m/%Y)" "DATA +IMPORTO +CAUSALE +VALUTA +N. ASSEGNO +NOTE" \
  "^02/03/2026 +2.000,00 +Accredito stipendio +02/03/2026 +stipendio marzo$" \
  "^05/03/2026 +1.234,50- +Assegno emesso +05/03/2026 +123 +Affitto MARZO$" \
  "^TOTALE: +765,50$" "^ +- 1 -$"; do
  grep -Eq -- "$line" <<<"$text" || fail "stampa ricerca: no line like '$line'"
done
expect 0 "" "" -- stampa assegni CONTO.DBF --pdf assegni.pdf
text="$(pdftotext -layout assegni.pdf - 2>/dev/null)"
for line in "ASSEGNI EMESSI" "DATA +IMPORTO +VALUTA +N. ASSEGNO +NOTE" \
  "^05/03/2026 +1.234,50 +05/03/2026 +123 +Affitto MARZO$" "^05/03/2026 +20,00 +05/03/2026 +124$" \
  "^ +- 1 -$"; do
  grep -Eq -- "$line" <<<"$text" || fail "stampa assegni: no line like '$line'"
done
# The search prints in landscape, the register in portrait.
pdfinfo ricerca.pdf | grep -Eq 'Page size: +842 x 595' || fail "stampa ricerca: not landscape"
pdfinfo assegni.pdf | grep -Eq 'Page size: +595 x 842' || fail "stampa assegni: not portrait"

[ "$failures" -eq 0 ] && echo "ok"
exit "$failures"
