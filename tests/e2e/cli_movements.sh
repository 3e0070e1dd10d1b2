#!/usr/bin/env bash
# zup-cli movimento on a real account with the shipped category table: value dates over
# holidays and weekends, the date correction, signs, cheques, refusals that write nothing;
# elenco, saldo and an independent dBASE reader agree with figures worked out by hand.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cli="$1"
categories="$2"
python=/usr/bin/python3  # Debian's dbfread belongs to the system interpreter
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
. "$here/cli_expect.sh"

T=$'\t'

# Without the category table nothing can be entered.
expect 0 "" "" -- nuovo conto
expect 1 "Impossibile aprire il file $(pwd)/CAUSALI.DBF." "" -- \
  movimento CONTO.DBF --data 02/12/2024 --importo 1 --causale "Prelievo bancomat"
cp "$categories" CAUSALI.DBF

# Fri 29/03/2024 + 2 business days: Saturday counts, Easter Sunday and Monday do not.
expect 0 "" "29/03/2024${T}-1234.50${T}02/04/2024${T}Acquisto titoli${T}${T}" -- \
  movimento CONTO.DBF --data 29/03/2024 --importo 1.234,50 --causale "Acquisto titoli"
# Christmas and St Stephen push the value date to Friday.
expect 0 "" "25/12/2024${T}2000.00${T}27/12/2024${T}Accredito stipendio${T}${T}Tredicesima è arrivata" -- \
  movimento CONTO.DBF --data 25/12/2024 --importo 2.000 --causale "Accredito stipendio" \
  --note "Tredicesima è arrivata"
# Three business days over New Year's Day, into the next year.
expect 0 "" "31/12/2024${T}500.00${T}04/01/2025${T}Assegno bancario versato${T}${T}" -- \
  movimento CONTO.DBF --data 31/12/2024 --importo 500 --causale "Assegno bancario versato"
# A value date before the date: the date goes back by the offset, the value date takes it.
expect 0 "" "06/12/2024${T}100.00${T}09/12/2024${T}Assegno bancario versato${T}${T}" -- \
  movimento CONTO.DBF --data 09/12/2024 --valuta 05/12/2024 --importo 100 \
  --causale "Assegno bancario versato"
# An issued cheque on a Saturday keeps its digits; letters typed in it are dropped.
expect 0 "" "07/12/2024${T}-75.25${T}07/12/2024${T}Assegno emesso${T}0012345${T}" -- \
  movimento CONTO.DBF --data 07/12/2024 --importo 75,25 --causale "Assegno emesso" \
  --assegno 0012AB345
# A cheque number means nothing for a category that is no issued cheque.
expect 0 "" "02/04/2024${T}-10.00${T}02/04/2024${T}Prelievo bancomat${T}${T}" -- \
  movimento CONTO.DBF --data 02/04/2024 --importo 10 --causale "Prelievo bancomat" --assegno 999

before="$(md5sum CONTO.DBF CONTO.CFG)"
expect 1 "Importo non valido: 1.000.000,00.
L'importo è positivo e al massimo 999.999,99." "" -- \
  movimento CONTO.DBF --data 02/12/2024 --importo 1.000.000,00 --causale "Prelievo bancomat"
expect 1 "Importo non valido: -5.
L'importo è positivo e al massimo 999.999,99." "" -- \
  movimento CONTO.DBF --data 02/12/2024 --importo -5 --causale "Prelievo bancomat"
expect 1 "Campo non valido." "" -- \
  movimento CONTO.DBF --data 02/12/2024 --importo 0 --causale "Prelievo bancomat"
expect 1 "Campo non valido." "" -- \
  movimento CONTO.DBF --data "" --importo 5 --causale "Prelievo bancomat"
expect 1 "Data non valida." "" -- \
  movimento CONTO.DBF --data 31/02/2024 --importo 5 --causale "Prelievo bancomat"
expect 1 "Data non valida." "" -- \
  movimento CONTO.DBF --data 2024-12-02 --importo 5 --causale "Prelievo bancomat"
expect 1 "Causale sconosciuta: Giroconto fantasma.
Le causali sono quelle della tabella CAUSALI.DBF." "" -- \
  movimento CONTO.DBF --data 02/12/2024 --importo 5 --causale "Giroconto fantasma"
expect 2 "Uso: zup-cli movimento FILE --data GG/MM/AAAA --importo IMPORTO --causale NOME [--valuta GG/MM/AAAA] [--assegno N] [--note TESTO] [--password P]" "" -- \
  movimento CONTO.DBF --data 02/12/2024 --importo 5
[ "$(md5sum CONTO.DBF CONTO.CFG)" = "$before" ] || fail "a refused movement changed the account"

expect 0 "" "29/03/2024${T}-1234.50${T}02/04/2024${T}Acquisto titoli${T}${T}
02/04/2024${T}-10.00${T}02/04/2024${T}Prelievo bancomat${T}${T}
06/12/2024${T}100.00${T}09/12/2024${T}Assegno bancario versato${T}${T}
07/12/2024${T}-75.25${T}07/12/2024${T}Assegno emesso${T}0012345${T}
25/12/2024${T}2000.00${T}27/12/2024${T}Accredito stipendio${T}${T}Tredicesima è arrivata
31/12/2024${T}500.00${T}04/01/2025${T}Assegno bancario versato${T}${T}" -- elenco CONTO.DBF
# -1234.50 - 10.00 + 100.00 - 75.25 + 2000.00 + 500.00
expect 0 "" "1.280,25" -- saldo CONTO.DBF
[ ! -e CONTO.NTX ] || fail "the date index was left behind"

# An independent reader sees the same records, in the order they were entered.
"$python" - CONTO.DBF "$categories" <<'PY' || fail "dbfread"
import sys
from datetime import date
from decimal import Decimal
from dbfread import DBF

expected = [
    (date(2024, 3, 29), Decimal("-1234.50"), date(2024, 4, 2), "Acquisto titoli", "", ""),
    (date(2024, 12, 25), Decimal("2000.00"), date(2024, 12, 27), "Accredito stipendio", "",
     "Tredicesima è arrivata"),
    (date(2024, 12, 31), Decimal("500.00"), date(2025, 1, 4), "Assegno bancario versato", "", ""),
    (date(2024, 12, 6), Decimal("100.00"), date(2024, 12, 9), "Assegno bancario versato", "", ""),
    (date(2024, 12, 7), Decimal("-75.25"), date(2024, 12, 7), "Assegno emesso", "0012345", ""),
    (date(2024, 4, 2), Decimal("-10.00"), date(2024, 4, 2), "Prelievo bancomat", "", ""),
]
rows = [(r["DATA"], Decimal(str(r["IMPORTO"])).quantize(Decimal("0.01")), r["VALUTA"],
         r["CAUSALE"], r["ASSEGNO"], r["NOTE"])
        for r in DBF(sys.argv[1], encoding="cp1252")]
if rows != expected:
    print("movements:", rows)
    sys.exit(1)

shipped = [(r["CAUSALE"], r["VALUTA"], r["TIPO"]) for r in DBF(sys.argv[2], encoding="cp1252")]
names = [name for name, _, _ in shipped]
problems = []
if shipped[0][2] != "DARE":
    problems.append("the default category is no outgoing")
for needed in ("Assegno emesso", "Acquisto titoli", "Vendita titoli"):
    if needed not in names:
        problems.append("missing " + needed)
if any(kind not in ("DARE", "AVERE") or len(name) > 25 for name, _, kind in shipped):
    problems.append("a row the movement table cannot hold")
if problems:
    print("shipped categories:", problems)
    sys.exit(1)
PY

# A point before anything but three digits is the decimal separator.
expect 0 "" "" -- nuovo virgole
for typed in 12.5:-12.50 1.234,50:-1234.50 1234,5:-1234.50 2.000:-2000.00 0.05:-0.05; do
  expect 0 "" "02/12/2024${T}${typed#*:}${T}02/12/2024${T}Prelievo bancomat${T}${T}" -- \
    movimento VIRGOLE.DBF --data 02/12/2024 --importo "${typed%%:*}" --causale "Prelievo bancomat"
done

# A note the account cannot hold is refused by its first unstorable character, nothing written.
before="$(md5sum VIRGOLE.DBF VIRGOLE.CFG)"
note() {
  expect 1 "$1" "" -- \
    movimento VIRGOLE.DBF --data 02/12/2024 --importo 1 --causale "Prelievo bancomat" --note "$2"
}
note "Note non valide: il carattere ł (U+0142) non si può registrare.
Il conto registra solo i caratteri della codifica Windows-1252." "Zło"
note "Note non valide: il carattere 😀 (U+1F600) non si può registrare.
Il conto registra solo i caratteri della codifica Windows-1252." "ok 😀"
note "Note non valide: carattere di controllo U+0009.
Le note sono una sola riga di testo." "$(printf 'prima\tdopo')"
note "Note non valide: il byte 0xE8 non è testo UTF-8." $'caff\xe8'
note "Note troppo lunghe: al massimo 40 caratteri." "$(printf 'x%.0s' $(seq 41))"
[ "$(md5sum VIRGOLE.DBF VIRGOLE.CFG)" = "$before" ] || fail "a refused note changed the account"

# The command line prints a balance whole where the window's picture has no room for it.
sed -i 's/^CFG_0006=N0\r$/CFG_0006=N-96994896.8\r/' VIRGOLE.CFG
grep -q 'CFG_0006=N-96994896.8' VIRGOLE.CFG || fail "carried balance not set"
# -96994896.80 - 12.50 - 1234.50 - 1234.50 - 2000.00 - 0.05
expect 0 "" "-96.999.378,35" -- saldo VIRGOLE.DBF

[ "$failures" -eq 0 ] && echo "ok"
exit "$failures"
