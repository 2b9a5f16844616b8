#!/usr/bin/env bash
# Installs what is missing, builds Lumen Drift (Release) into build/ and starts it.
# Extra arguments go to the game (for instance: bash tools/play.sh --scene play).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLD_BUILD_TESTS=OFF -DLD_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target lumendrift
exec build/lumendrift "$@"
