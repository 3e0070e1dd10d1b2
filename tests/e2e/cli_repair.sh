#!/usr/bin/env bash
# zup-cli ripara on real files: an account refused as damaged is copied aside, its unreadable
# records go to CONTO_SCARTI.DBF with their numbers, its readable movements stay and list again;
# an account that opens, or one that cannot be repaired, is left as it is.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cli="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
. "$here/cli_expect.sh"

T=$'\t'
# CONTO.DBF: header of 225 bytes, records of 104 (flag, DATA 1, IMPORTO 9, VALUTA 19,
# CAUSALE 27, ASSEGNO 52, NOTE 64).
record() {  # DATE AMOUNT NOTE
  printf ' %s%10s%s%-25s%-12s%-40s' "$1" "$2" "$1" "Varie" "" "$3"
}
expect 0 "" "" -- nuovo conto
truncate -s 225 CONTO.DBF
{ record 20240305 -12.50 primo; record 20240229 1500.00 secondo; record 20240310 -3.00 terzo
  printf '\x1a'; } >>CONTO.DBF
printf '\x03' | dd of=CONTO.DBF bs=1 seek=4 conv=notrunc status=none
expect 0 "" "29/02/2024${T}1500.00${T}29/02/2024${T}Varie${T}${T}secondo
05/03/2024${T}-12.50${T}05/03/2024${T}Varie${T}${T}primo
10/03/2024${T}-3.00${T}10/03/2024${T}Varie${T}${T}terzo" -- elenco CONTO.DBF

# An account that opens needs nothing.
before="$(md5sum CONTO.DBF CONTO.CFG)"
expect 0 "" "Il conto non ha bisogno di riparazioni: non è stato cambiato nulla." -- ripara CONTO.DBF
[ "$(md5sum CONTO.DBF CONTO.CFG)" = "$before" ] && [ ! -e CONTO_COPIA.DBF ] \
  && [ ! -e CONTO_SCARTI.DBF ] || fail "an account that needed no repair was changed"

# A garbled amount in the second record.
printf '  15x0.00 ' | dd of=CONTO.DBF bs=1 seek=$((329 + 9)) conv=notrunc status=none
damaged="$(md5sum <CONTO.DBF)"
expect 1 "Il file $scratch/CONTO.DBF risulta corrotto." "" -- elenco CONTO.DBF
expect 0 "" "Conto riparato: 2 movimenti conservati, 1 record illeggibile spostato in \
$scratch/CONTO_SCARTI.DBF (numero 2).
Copia del conto com'era: $scratch/CONTO_COPIA.DBF e $scratch/CONTO_COPIA.CFG." -- ripara CONTO.DBF
expect 0 "" "05/03/2024${T}-12.50${T}05/03/2024${T}Varie${T}${T}primo
10/03/2024${T}-3.00${T}10/03/2024${T}Varie${T}${T}terzo" -- elenco CONTO.DBF
[ "$(md5sum <CONTO_COPIA.DBF)" = "$damaged" ] || fail "the copy is not the damaged table"
cmp -s CONTO.CFG CONTO_COPIA.CFG || fail "the copy's settings differ"
# The side table: the account's six fields and NUMERO, one record of 104 + 10 bytes.
scarti() { dd if=CONTO_SCARTI.DBF bs=1 skip="$1" count="$2" status=none; }
[ "$(scarti 257 114)" = "$(record 20240229 '15x0.00 ' secondo)         2" ] \
  || fail "side table record: $(scarti 257 114)"
[ "$(scarti 224 6)" = "NUMERO" ] || fail "side table fields"
[ ! -e CONTO.NTX ] || fail "an index file was left behind"
expect 0 "" "Il conto non ha bisogno di riparazioni: non è stato cambiato nulla." -- ripara CONTO.DBF

# A second repair: the copy takes the next free name, the side table keeps the first record.
printf '20241305' | dd of=CONTO.DBF bs=1 seek=$((225 + 1)) conv=notrunc status=none
expect 0 "" "Conto riparato: 1 movimento conservato, 1 record illeggibile spostato in \
$scratch/CONTO_SCARTI.DBF (numero 1).
Copia del conto com'era: $scratch/CONTO_COPIA2.DBF e $scratch/CONTO_COPIA2.CFG." -- ripara CONTO.DBF
[ "$(scarti 4 1 | od -An -tu1 | tr -d ' ')" = "2" ] || fail "side table count"

# Refusals change nothing.
printf '\x07' | dd of=CONTO.DBF bs=1 seek=0 conv=notrunc status=none
before="$(md5sum CONTO*)"
expect 1 "Impossibile riparare il file $scratch/CONTO.DBF:
la sua intestazione è danneggiata." "" -- ripara CONTO.DBF
expect 1 "Il file specificato non esiste o è incompleto." "" -- ripara sparito
expect 2 "Uso: zup-cli ripara FILE [--password P]" "" -- ripara
[ "$(md5sum CONTO*)" = "$before" ] && [ ! -e SPARITO.DBF ] || fail "a refused repair changed the folder"

[ "$failures" -eq 0 ] && echo "ok"
exit "$failures"
