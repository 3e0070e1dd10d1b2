#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program and the tests need and the
# machine lacks. Quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang-format
  clang-16 libclang-rt-16-dev
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
  libx11-dev fonts-liberation2 xdg-utils
  libgtest-dev libbenchmark-dev
  libexpat1-dev libzip-dev pkg-config
  poppler-utils xvfb x11-utils openbox xdotool
  python3-dbfread python3-dbf
  cups cups-client cups-bsd printer-driver-cups-pdf
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installo i pacchetti mancanti: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
