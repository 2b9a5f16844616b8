#!/usr/bin/env bash
# Runs the benchmark suite of a build and writes its results as CSV to bench/results/latest.csv.
#
#   bash tools/bench.sh BUILD_DIR [extra benchmark flags, e.g. --benchmark_filter=Busiest]
#
# The build should be a Release one with the benchmarks on:
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLD_BUILD_BENCH=ON
#   cmake --build build-bench -j3 --target lumendrift lumendrift_bench
# The window benchmarks need a display: under xvfb-run when it is installed, else they skip.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: bash tools/bench.sh BUILD_DIR [benchmark flags]" >&2
  exit 2
fi
build=$1
shift
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench="$build/lumendrift_bench"
if [[ ! -x "$bench" ]]; then
  echo "no $bench: build the lumendrift_bench target first (see the top of this script)" >&2
  exit 1
fi
if [[ ! -x "$build/lumendrift" ]]; then
  echo "no $build/lumendrift: the whole-run benchmark runs the game binary; build it too" >&2
  exit 1
fi

mkdir -p "$root/bench/results"
out="$root/bench/results/latest.csv"
json=$(mktemp --suffix=.json)
trap 'rm -f "$json"' EXIT
# JSON first: the library's CSV writer refuses benchmarks whose counters differ.
run=("$bench" --benchmark_out="$json" --benchmark_out_format=json "$@")
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  "${run[@]}"
elif command -v xvfb-run > /dev/null; then
  xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}"
else
  echo "no display and no xvfb-run: the window benchmarks will skip" >&2
  "${run[@]}"
fi
if command -v python3 > /dev/null; then
  python3 "$root/tools/bench_csv.py" "$json" "$out"
  echo "results: $out"
else
  cp "$json" "$root/bench/results/latest.json"
  echo "no python3 to write the CSV; results: $root/bench/results/latest.json" >&2
fi
