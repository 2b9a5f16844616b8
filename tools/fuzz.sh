#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 30) from the seed
# corpus in tests/corpus/. Crashes are kept in fuzz-out/ and must become regression cases.
#   bash tools/fuzz.sh            # a short run (CI)
#   bash tools/fuzz.sh 600        # a longer run
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
bash tools/setup.sh
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLD_FUZZ=ON -DLD_BUILD_TESTS=OFF -DLD_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target settings_fuzz scene_fuzz
mkdir -p fuzz-out
for target in settings scenes; do
  exe=build-fuzz/${target%s}_fuzz
  [ "$target" = settings ] && exe=build-fuzz/settings_fuzz
  [ "$target" = scenes ] && exe=build-fuzz/scene_fuzz
  work=$(mktemp -d)
  cp tests/corpus/$target/* "$work"/ 2>/dev/null || true
  echo "== fuzzing $(basename "$exe") for ${seconds}s =="
  "$exe" "$work" -max_total_time="$seconds" -max_len=65536 -artifact_prefix=fuzz-out/ \
    -print_final_stats=1 2>&1 | tail -n 12
  rm -rf "$work"
done
