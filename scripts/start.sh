#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it in the user's data
# folder (prepared on the first run). Arguments go to the program: an account file and its
# password.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DZUP_BUILD_TESTS=OFF -DZUP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target zup zup-cli
exec "$build/zup-brivatta" "$@"
