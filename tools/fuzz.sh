#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 30) from its seed
# corpus in tests/corpus/ (the scene fuzzer also starts from the game's own scene files):
#   settings      settings file bytes, and keys and values through the writer  (corpus/settings)
#   scene         one scene file                                              (corpus/scenes)
#   scene_folder  a scene folder with includes, files cut at "@@" lines        (corpus/scene_folders)
#   recording     a recording body, sealed with a good checksum               (corpus/recordings)
#   script        a scenario script, parsed and run for a few frames          (corpus/scripts)
#   options       the command line, arguments cut at NUL bytes                (corpus/options)
# A crash stops the script with the input kept in build-fuzz/crashes/: copy it into the
# target's corpus folder (scenes, settings, command lines and scripts are replayed by test_monkey's
# corpus test).
#   bash tools/fuzz.sh            # a short run (CI)
#   bash tools/fuzz.sh 600        # a longer run (ten minutes a target)
#   LD_FUZZ_TARGETS="scene recording" bash tools/fuzz.sh 60   # some targets only
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
case "$seconds" in ''|*[!0-9]*) echo "fuzz: SECONDS must be a whole number, got \"$seconds\"" >&2; exit 2 ;; esac
bash tools/setup.sh
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLD_FUZZ=ON -DLD_BUILD_TESTS=OFF -DLD_BUILD_BENCH=OFF >/dev/null
targets="${LD_FUZZ_TARGETS:-settings scene scene_folder recording script options}"
cmake --build "$build" -j"${LD_FUZZ_JOBS:-$(nproc)}" --target $(for t in $targets; do printf '%s_fuzz ' "$t"; done)
crashes="$build/crashes"
mkdir -p "$crashes"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for target in $targets; do
  corpus="$work/$target"
  mkdir -p "$corpus"
  case "$target" in
    settings) seeds=settings ;;
    scene) seeds=scenes
      find scenes -name '*.json' | while read -r f; do cp "$f" "$corpus/$(echo "$f" | tr / _)"; done ;;
    scene_folder) seeds=scene_folders ;;
    recording) seeds=recordings ;;
    script) seeds=scripts ;;
    options) seeds=options ;;
    *) echo "fuzz: unknown target \"$target\"" >&2; exit 2 ;;
  esac
  cp tests/corpus/"$seeds"/* "$corpus"/ 2>/dev/null || true
  echo "== fuzzing ${target}_fuzz for ${seconds}s =="
  # A whole scene or script run per input can take a while; -timeout names a hang as a fault.
  if ! "$build/${target}_fuzz" "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -artifact_prefix="$crashes/${target}-" -print_final_stats=1 >"$work/$target.log" 2>&1; then
    status=1
    tail -n 40 "$work/$target.log"
    echo "fuzz: ${target}_fuzz failed; the input is in $crashes/ (make it a case in tests/corpus/$seeds/)" >&2
  else
    grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$work/$target.log" || true
  fi
done
exit "$status"
