#!/usr/bin/env bash
# Starts the real program offscreen in a scratch folder, checks that the lock table and the
# session folder appear, asks it to quit as the desktop does at logout, and checks that the
# session leaves nothing behind.
set -euo pipefail
zup="$1"
scratch="$(mktemp -d)"
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/program" "$scratch/temp"
printf 'x' > "$scratch/program/"$'\x7f'"leftover"
cd "$scratch/program"
TEMP="$scratch/temp" QT_QPA_PLATFORM=offscreen "$zup" 2>"$scratch/stderr" &
pid=$!

session=""
for _ in $(seq 100); do
  session="$(find "$scratch/temp" -mindepth 1 -maxdepth 1 -type d -name $'\x7f*' | head -n 1)"
  [ -n "$session" ] && [ -e "$session/USER" ] && [ -e NET ] && break
  sleep 0.1
done
[ -n "$session" ] && [ -e "$session/USER" ] || { echo "no session folder with its marker"; exit 1; }
[ -e NET ] || { echo "no lock table"; exit 1; }
[ ! -e $'\x7f'"leftover" ] || { echo "the start-up clean-up left a leftover"; exit 1; }

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$scratch/stderr"; exit 1; }
[ -z "$(ls -A "$scratch/temp")" ] || { echo "session folder left behind"; ls -la "$scratch/temp"; exit 1; }
[ "$(ls -A "$scratch/program")" = "NET" ] || { echo "unexpected files:"; ls -A "$scratch/program"; exit 1; }
echo "ok"
