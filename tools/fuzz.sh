#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 30) from the seed
# corpus in tests/corpus/ (the scene fuzzer also starts from the game's own scene files).
# A crash stops the script with the input kept in build-fuzz/crashes/: copy it into
# tests/corpus/scenes/ or tests/corpus/settings/, where test_monkey's corpus replay keeps it.
#   bash tools/fuzz.sh            # a short run (CI)
#   bash tools/fuzz.sh 600        # a longer run
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
case "$seconds" in ''|*[!0-9]*) echo "fuzz: SECONDS must be a whole number, got \"$seconds\"" >&2; exit 2 ;; esac
bash tools/setup.sh
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLD_FUZZ=ON -DLD_BUILD_TESTS=OFF -DLD_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${LD_FUZZ_JOBS:-$(nproc)}" --target settings_fuzz scene_fuzz
crashes="$build/crashes"
mkdir -p "$crashes"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for target in settings scene; do
  corpus="$work/$target"
  mkdir -p "$corpus"
  if [ "$target" = settings ]; then
    cp tests/corpus/settings/* "$corpus"/ 2>/dev/null || true
  else
    cp tests/corpus/scenes/* "$corpus"/ 2>/dev/null || true
    find scenes -name '*.json' | while read -r f; do cp "$f" "$corpus/$(echo "$f" | tr / _)"; done
  fi
  echo "== fuzzing ${target}_fuzz for ${seconds}s =="
  if ! "$build/${target}_fuzz" "$corpus" -max_total_time="$seconds" -max_len=65536 \
      -artifact_prefix="$crashes/${target}-" -print_final_stats=1 >"$work/$target.log" 2>&1; then
    status=1
    tail -n 40 "$work/$target.log"
    echo "fuzz: ${target}_fuzz failed; the input is in $crashes/ (make it a case in tests/corpus/)" >&2
  else
    grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$work/$target.log" || true
  fi
done
exit "$status"
