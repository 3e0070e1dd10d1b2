#!/usr/bin/env bash
# zup-cli as installed, with no display: its own file needs neither Qt nor X11, the commands
# that write no PDF never load Qt, and "stampa" finds the PDF renderer installed beside it.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log"; echo "FAIL: cmake --install"; exit 1; }
cli="$scratch/prefix/bin/zup-cli"
mkdir "$scratch/dati"
cd "$scratch/dati"
. "$here/cli_expect.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

T=$'\t'

if readelf -d "$cli" | grep NEEDED | grep -E 'Qt|X11'; then
  fail "zup-cli names Qt or X11 among the libraries it needs"
fi

# The Qt libraries the dynamic loader starts while zup-cli runs the command.
qt_loaded() {
  LD_DEBUG=libs "$cli" "$@" 2>&1 >/dev/null | grep -c 'calling init: .*libQt6'
}

expect 0 "" "sì" -- festivo 25/12/2026
expect 0 "" "" -- nuovo CASA
cp "$scratch/prefix/share/zup/CAUSALI.DBF" .
expect 0 "" "02/03/2026${T}1234.50${T}02/03/2026${T}Accredito stipendio${T}${T}" -- \
  movimento CASA.DBF --data 02/03/2026 --importo 1.234,50 --causale "Accredito stipendio"
expect 0 "" "1.234,50" -- saldo CASA.DBF
for command in "festivo 25/12/2026" "saldo CASA.DBF" "elenco CASA.DBF" "totali CASA.DBF"; do
  # shellcheck disable=SC2086
  [ "$(qt_loaded $command)" = 0 ] || fail "zup-cli $command loads Qt"
done

[ "$(qt_loaded stampa saldo CASA.DBF --pdf saldo.pdf)" -gt 0 ] ||
  fail "zup-cli stampa saldo does not load the renderer"
rm -f saldo.pdf
"$cli" stampa saldo CASA.DBF --pdf saldo.pdf 2>"$scratch/err" || fail "stampa saldo: $(cat "$scratch/err")"
pdftotext -layout saldo.pdf - | grep -q "Saldo attuale: 1.234,50" ||
  fail "the installed zup-cli wrote no balance sheet"

exit $((failures > 0))
