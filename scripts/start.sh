#!/usr/bin/env bash
# Installs what is missing, builds the program in Release, prepares its data folder and starts
# it there. Arguments go to the program (an account file and its password).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
data="${XDG_DATA_HOME:-$HOME/.local/share}/zup-brivatta"

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DZUP_BUILD_TESTS=OFF -DZUP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target zup zup-cli

mkdir -p "$data"
cd "$data"
exec "$build/src/zup" "$@"
