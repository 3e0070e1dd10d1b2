#!/usr/bin/env bash
# Test fixture: the printing system with a PDF printer, for the tests that print through the
# real spooler. "start STATE_DIR" starts the scheduler when it is not running and adds the
# printer when it is missing; "stop STATE_DIR" undoes exactly what start did.
set -euo pipefail
action="$1"
state="$2"
printer="ZUP_PDF"

running() { lpstat -r 2>/dev/null | grep -q 'is running'; }

start() {
    mkdir -p "$state"
    rm -f "$state/cupsd.pid" "$state/printer-added"
    if ! running; then
        # Detached and silent, so the test runner does not wait on its output.
        setsid cupsd -f </dev/null >/dev/null 2>&1 &
        echo $! >"$state/cupsd.pid"
        for _ in $(seq 1 60); do
            running && break
            sleep 0.5
        done
        running || { echo "cupsd non parte" >&2; exit 1; }
    fi
    if ! lpstat -p "$printer" >/dev/null 2>&1; then
        lpadmin -p "$printer" -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
        touch "$state/printer-added"
    fi
    # Cairo's PostScript keeps the fonts' text, so the PDF the printer writes can be read back.
    lpadmin -p "$printer" -o pdftops-renderer-default=pdftocairo
    lpstat -p "$printer"
}

stop() {
    if [ -f "$state/printer-added" ]; then
        lpadmin -x "$printer" || true
        rm -f "$state/printer-added"
    fi
    if [ -f "$state/cupsd.pid" ]; then
        kill "$(cat "$state/cupsd.pid")" 2>/dev/null || true
        rm -f "$state/cupsd.pid"
    fi
}

case "$action" in
start) start ;;
stop) stop ;;
*) echo "uso: $0 start|stop CARTELLA" >&2; exit 2 ;;
esac
