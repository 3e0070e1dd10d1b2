#!/usr/bin/env bash
# The real program under a real window manager (openbox on Xvfb), driven by keys: a new
# movement is started, abandoned with Esc, and "Sì" to "Annullo le modifiche?" is chosen with
# Tab and Space. The keys must then reach the program again: Alt+N opens the next movement
# without a click. The window manager gave the focus to no window before.
set -euo pipefail
zup="$1"
cli="$2"
categories="$3"
scratch="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

exec 3> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$scratch/display")"
openbox >/dev/null 2>&1 &
pids+=($!)

mkdir -p "$scratch/home/conti"
export HOME="$scratch/home" TEMP="$scratch" XDG_RUNTIME_DIR="$scratch"
unset QT_QPA_PLATFORM
cd "$HOME/conti"
cp "$categories" CAUSALI.DBF
"$cli" nuovo CASA.DBF >/dev/null
"$zup" "$HOME/conti/CASA.DBF" >/dev/null 2>&1 &
pids+=($!)

# The name of the active window, empty when there is none (or it is gone).
active() { xdotool getactivewindow getwindowname 2>/dev/null || true; }
# Waits up to 20 seconds for the active window's name to match.
await() {
  for _ in $(seq 200); do
    [[ "$(active)" =~ $1 ]] && return 0
    sleep 0.1
  done
  echo "$2 (active: '$(active)')"
  exit 1
}

await '^ZUP - Brivatta' "the program's window never became active"
xdotool key alt+n
await '^Nuovo$' "Alt+N did not open the movement form"
xdotool type 12
xdotool key Escape
await '^Attenzione$' "Esc did not ask whether to abandon the movement"
xdotool key Tab
sleep 0.2
xdotool key space
await '^ZUP - Brivatta' "no window is active after the form closed"
xdotool key alt+n
await '^Nuovo$' "Alt+N reached no window after the form closed"
echo ok
