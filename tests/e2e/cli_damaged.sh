#!/usr/bin/env bash
# Damaged movement tables, and tables whose fields cannot hold a movement: elenco, saldo,
# movimento, totali and stampa refuse each one alike, with the same message, and none of them
# changes it. Tables another writer lays out otherwise but that hold a movement work as ours do.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cli="$1"
categories="$2"
python=/usr/bin/python3  # Debian's dbf module belongs to the system interpreter
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
. "$here/cli_expect.sh"
mkdir -m 700 xdg
export XDG_RUNTIME_DIR="$scratch/xdg"  # the PDF renderer's Qt wants one

T=$'\t'
cp "$categories" CAUSALI.DBF
expect 0 "" "" -- nuovo conto
expect 0 "" "05/03/2024${T}-12.50${T}05/03/2024${T}Prelievo bancomat${T}${T}" -- \
  movimento CONTO.DBF --data 05/03/2024 --importo 12,50 --causale "Prelievo bancomat"
expect 0 "" "29/02/2024${T}1500.00${T}29/02/2024${T}Accredito stipendio${T}${T}Febbraio" -- \
  movimento CONTO.DBF --data 29/02/2024 --importo 1.500 --causale "Accredito stipendio" \
  --note Febbraio
# CONTO.DBF: header of 225 bytes, records of 104 (flag, DATA 1, IMPORTO 9, VALUTA 19,
# CAUSALE 27, ASSEGNO 52, NOTE 64) at 225 and 329, the end mark at 433.
r1=225
r2=329

# patch OFFSET BYTES: BAD.DBF is CONTO.DBF with BYTES (printf escapes) written at OFFSET.
patch() {
  cp CONTO.DBF BAD.DBF
  printf "$2" | dd of=BAD.DBF bs=1 seek="$1" conv=notrunc status=none
}
# foreign FIELDS: BAD.DBF written by the Python dbf module with FIELDS and one movement.
foreign() {
  rm -f BAD.DBF BAD.DBT
  "$python" - "$1" <<'PY' || fail "dbf module"
import sys, datetime, dbf
t = dbf.Table('BAD.DBF', sys.argv[1], dbf_type='db3', codepage='cp1252')
t.open(dbf.READ_WRITE)
row = {'data': datetime.date(2024, 3, 5), 'importo': -12.5, 'valuta': datetime.date(2024, 3, 5),
       'causale': 'Prelievo bancomat', 'note': 'scritta altrove'}
if 'IMPORTO C' in sys.argv[1]:
    row['importo'] = '    -12.50'
t.append({k: v for k, v in row.items() if k in t.field_names})
t.close()
PY
}

refused="Il file $(pwd)/BAD.DBF risulta corrotto."
cases=0

# refuse NAME: every command refuses BAD.DBF alike and leaves it as it was.
refuse() {
  cases=$((cases + 1))
  rm -f BAD.NTX bad.pdf
  cp CONTO.CFG BAD.CFG
  local before
  before="$(md5sum BAD.DBF BAD.CFG)"
  expect 1 "$refused" "" -- elenco BAD.DBF
  expect 1 "$refused" "" -- saldo BAD.DBF
  expect 1 "$refused" "" -- movimento BAD.DBF --data 02/12/2024 --importo 5 \
    --causale "Prelievo bancomat"
  expect 1 "$refused" "" -- totali BAD.DBF
  local report
  for report in saldo totali riepilogo; do
    expect 1 "$refused
PDF non creato: bad.pdf" "" -- stampa "$report" BAD.DBF --pdf bad.pdf
  done
  [ "$(md5sum BAD.DBF BAD.CFG)" = "$before" ] || fail "$1: a refusal changed the table"
  [ ! -e BAD.NTX ] && [ ! -e bad.pdf ] || fail "$1: a refusal left a file behind"
}

# The header.
patch 8 '\xe2\x00'; refuse "header length one byte long"
patch 8 '\xe0\x00'; refuse "header length one byte short"
patch 10 '\x69'; refuse "record length one byte long"
patch 4 '\x00'; refuse "count zero with records"
patch 4 '\x03'; refuse "count one beyond the records"
patch 0 '\x07'; refuse "unknown version"
patch 75 'C'; refuse "IMPORTO turned into text"
patch 81 '\x00'; refuse "IMPORTO without decimals"
patch 203 'M'; refuse "NOTE turned into a memo"
# The end of the file.
cp CONTO.DBF BAD.DBF; printf '%110s' '' | tr ' ' x >>BAD.DBF
refuse "more bytes after the end mark than an append leaves"
cp CONTO.DBF BAD.DBF; truncate -s 380 BAD.DBF; refuse "cut inside the second record"
cp CONTO.DBF BAD.DBF; printf '%104s\x1a\x1a' '' >>BAD.DBF; refuse "a blank record and more past the count"
# The records.
patch $r1 '#'; refuse "deletion flag neither blank nor *"
patch $r2 '\x00'; refuse "deletion flag NUL"
patch $((r1 + 13)) 'x'; refuse "letter in an amount"
patch $((r2 + 9)) '**********'; refuse "amount overflow stars"
patch $((r1 + 9)) '   1 2.50 '; refuse "blanks inside an amount"
patch $((r2 + 5)) '13'; refuse "month 13"
patch $((r1 + 5)) '0230'; refuse "30 February"
patch $((r1 + 19)) '00000000'; refuse "all zeros value date"
patch $((r2 + 1)) '2O24'; refuse "letter O in a year"
patch $r2 '*'; printf '2024AB01' | dd of=BAD.DBF bs=1 seek=$((r2 + 1)) conv=notrunc status=none
refuse "a deleted record with a damaged date"
# Fields another program laid out so that a movement does not fit.
foreign 'DATA D; IMPORTO N(10,2); VALUTA D; CAUSALE C(25); ASSEGNO C(12); NOTE M'
refuse "NOTE a memo field"
foreign 'DATA D; VALUTA D; CAUSALE C(25); ASSEGNO C(12); NOTE C(40)'; refuse "no IMPORTO"
foreign 'DATA D; IMPORTO C(10); VALUTA D; CAUSALE C(25); ASSEGNO C(12); NOTE C(40)'
refuse "IMPORTO a text field"
foreign 'DATA D; IMPORTO N(10,2); VALUTA D; CAUSALE C(25); ASSEGNO C(12); NOTE C(30)'
refuse "NOTE narrower"
foreign 'DATA D; IMPORTO N(10,2); VALUTA D; CAUSALE C(25); ASSEGNO C(8); NOTE C(40)'
refuse "ASSEGNO narrower"
rm -f BAD.DBT
echo "$cases damaged tables tried"

# Wider and more fields in another order, by another writer: read, added to and read back.
foreign 'NOTE C(60); DATA D; FATTO L; IMPORTO N(12,2); VALUTA D; CAUSALE C(30); ASSEGNO C(12)'
cp CONTO.CFG BAD.CFG
expect 0 "" "05/03/2024${T}-12.50${T}05/03/2024${T}Prelievo bancomat${T}${T}scritta altrove" -- \
  elenco BAD.DBF
expect 0 "" "06/03/2024${T}-1.00${T}06/03/2024${T}Prelievo bancomat${T}${T}nostra" -- \
  movimento BAD.DBF --data 06/03/2024 --importo 1 --causale "Prelievo bancomat" --note nostra
expect 0 "" "-13,50" -- saldo BAD.DBF
"$python" - <<'PY' || fail "dbfread on the table written elsewhere and here"
from dbfread import DBF
rows = [(r["NOTE"], float(r["IMPORTO"]), r["FATTO"]) for r in DBF("BAD.DBF", encoding="cp1252")]
if rows != [("scritta altrove", -12.5, None), ("nostra", -1.0, None)]:
    print(rows)
    raise SystemExit(1)
PY

# Amounts stored in forms other than ours are listed by their values, ours by their bytes.
cp CONTO.CFG BAD.CFG
for amount in '   -012.50|-12.50' '      -.50|-0.50' '     -0.00|0.00' '      12.5|12.50' \
  '   12.500 |12.50' '       .25|0.25' '0000000.00|0.00' '        -0|0.00' '  -0100.00|-100.00' \
  '     -0.50|-0.50' '12345678.9|12345678.90' '    100.00|100.00' '         0|0.00'; do
  patch $((r1 + 9)) "${amount%|*}"
  expect 0 "" "29/02/2024${T}1500.00${T}29/02/2024${T}Accredito stipendio${T}${T}Febbraio
05/03/2024${T}${amount#*|}${T}05/03/2024${T}Prelievo bancomat${T}${T}" -- elenco BAD.DBF
done

[ "$failures" -eq 0 ] && echo "ok"
exit "$failures"
