#!/usr/bin/env bash
# Regenerates the README's figures from one fresh run of the benchmark suite: builds the
# benchmarks, runs them (tools/bench.sh, under Xvfb when there is no display) and writes the
# marked figures block of README.md with that run's date and machine.
#
#   tools/readme_figures.sh [BUILD_DIR]      (default: build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-bench}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLD_BUILD_BENCH=ON -DLD_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${LD_JOBS:-$(nproc)}" --target lumendrift lumendrift_bench
bash tools/bench.sh "$build"
python3 tools/readme_figures.py bench/results/latest.csv README.md
echo "README.md: figures written from bench/results/latest.csv"
