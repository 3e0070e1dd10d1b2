#!/usr/bin/env bash
# zup-cli's account commands on real files, and an account held by a running program.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cli="$1"
zup="$2"
scratch="$(mktemp -d)"
trap '[ -n "${gui:-}" ] && kill -KILL "$gui" 2>/dev/null; rm -rf "$scratch"' EXIT
cd "$scratch"
. "$here/cli_expect.sh"

expect 0 "" "" -- nuovo conto
[ -f CONTO.DBF ] && [ -f CONTO.CFG ] && [ ! -e CONTO.NTX ] || fail "files of a new account"
expect 1 "Sostituire il file esistente?" "" -- nuovo conto
expect 0 "" "" -- nuovo conto.DBF --sostituisci
expect 1 "Sono ammessi solo file con estensione DBF." "" -- nuovo conto.txt
expect 1 "Sono ammessi solo file con estensione DBF." "" -- elenco conto.dbf
expect 1 "Impossibile sovrascrivere il file CAUSALI.DBF.
Indicare un nuovo nome." "" -- nuovo causali
expect 1 "Il file specificato non esiste o è incompleto." "" -- elenco sparito.DBF
expect 0 "" "" -- elenco conto.DBF
expect 0 "" "0,00" -- saldo CONTO.DBF
printf '[Vars]\r\nCFG_0001=CALTRO\r\n' > ALTRO.CFG
cp CONTO.DBF ALTRO.DBF
expect 1 "Il file specificato non è di
Brivatta." "" -- saldo ALTRO.DBF
expect 2 "Uso: zup-cli saldo FILE [--password P]" "" -- saldo
[ ! -e ALTRO.NTX ] && [ ! -e CONTO.NTX ] || fail "an index file was left behind"

# A name that is not UTF-8 keeps its bytes: the files are made under it and found by it again.
expect 0 "" "" -- nuovo $'conto\xe8'
[ -f $'CONTO\xe8.DBF' ] && [ -f $'CONTO\xe8.CFG' ] || fail "files of an account named in Latin-1"
expect 0 "" "0,00" -- saldo $'conto\xe8.DBF'
cp CONTO.DBF $'ALTRO\xe9.DBF' && cp CONTO.CFG $'ALTRO\xe9.CFG'
expect 0 "" "0,00" -- saldo $'ALTRO\xe9.DBF'

# A name longer than the file system takes is an invalid name, not an internal error.
expect 1 "Nome file non valido." "" -- nuovo "$(printf 'a%.0s' $(seq 300))"

# A FIFO under the name of an account's table is refused at once, not waited on.
mkdir fifo && mkfifo fifo/CONTO.DBF && cp CONTO.CFG fifo/
expect 1 "Impossibile accedere al file $(pwd)/fifo/CONTO.DBF." "" -- \
  elenco fifo/CONTO.DBF

# A running program holds the account: the command line is refused, the file untouched.
mkdir -p temp
TEMP="$scratch/temp" QT_QPA_PLATFORM=offscreen "$zup" "$scratch/CONTO.DBF" 2>/dev/null &
gui=$!
for _ in $(seq 100); do [ -e CONTO.NTX ] && break; sleep 0.1; done
[ -e CONTO.NTX ] || fail "the program did not open the account"
before="$(md5sum CONTO.DBF CONTO.CFG)"
expect 1 "Il file specificato è
attualmente utilizzato
da un altro utente.
Indicare un nuovo nome." "" -- elenco CONTO.DBF
expect 1 "Il file specificato è
attualmente utilizzato
da un altro utente.
Indicare un nuovo nome." "" -- nuovo CONTO --sostituisci
[ "$before" = "$(md5sum CONTO.DBF CONTO.CFG)" ] || fail "a refused command changed the account"
kill -TERM "$gui"; wait "$gui"; gui=""
[ ! -e CONTO.NTX ] || fail "the program left its index file"

# The program opens an account named in Latin-1 from its command line, under that very name.
TEMP="$scratch/temp" QT_QPA_PLATFORM=offscreen "$zup" "$scratch/"$'ALTRO\xe9.DBF' 2>/dev/null &
gui=$!
for _ in $(seq 100); do [ -e $'ALTRO\xe9.NTX' ] && break; sleep 0.1; done
[ -e $'ALTRO\xe9.NTX' ] || fail "the program did not open the account named in Latin-1"
kill -TERM "$gui"; wait "$gui"; gui=""

# Whole before it is searched: grep -q stops reading at the first match, and the rest of the
# text would meet a closed pipe.
"$cli" --help > help.txt || fail "--help status"
grep -q "^Uso: zup-cli COMANDO" help.txt || fail "--help"
[ "$failures" -eq 0 ] && echo ok
exit "$failures"
