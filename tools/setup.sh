#!/usr/bin/env bash
# Installs what building and testing Lumen Drift needs, from Debian 12 packages.
# Safe to run again: packages already present are left alone.
#   --web  also what the web build's server and its browser test need
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libbox2d-dev nlohmann-json3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth imagemagick
  clang libclang-rt-14-dev clang-format clang-tidy
  default-jdk-headless
)
if [ "${1:-}" = "--web" ]; then
  # The web build: its compiler and the font subsetter; then the browser its test drives.
  PACKAGES+=(emscripten python3-fonttools chromium)
  # A machine whose node came with its own npm keeps it; Debian's npm would fight over it.
  command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: these packages are missing and sudo is not available: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
