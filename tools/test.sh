#!/usr/bin/env bash
# Installs what is missing, builds Lumen Drift with its tests and runs the whole suite:
# the unit and scenario tests, the same tests under the sanitizers, and the real window
# under Xvfb. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs="$(nproc)"

echo "== build (Release) =="
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLD_BUILD_TESTS=ON -DLD_BUILD_BENCH=ON >/dev/null
cmake --build build -j"$jobs"

echo "== tests =="
ctest --test-dir build -j"$jobs" --output-on-failure

echo "== house style (clang-format, clang-tidy) =="
LD_LINT_JOBS="$jobs" bash tools/lint.sh build

# --- hardening: more monkey seeds on the release build (fast), sharded ----------------------
echo "== monkey runs (${LD_MONKEY_CI_SEEDS:-300} seeds) =="
LD_MONKEY_JOBS="$jobs" LD_MONKEY_BUILD=build bash tools/monkey.sh "${LD_MONKEY_CI_SEEDS:-300}"
# --- end hardening -------------------------------------------------------------------------

if [ "${LD_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== tests under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer =="
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DLD_SANITIZE=ON -DLD_BUILD_BENCH=OFF >/dev/null
  cmake --build build-sanitize -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-sanitize -j"$jobs" --output-on-failure
  # --- hardening: the monkey's default 50 seeds ran in ctest above, under the sanitizers -----
fi

# --- hardening: short fuzz runs ------------------------------------------------------------
if [ "${LD_SKIP_FUZZ:-0}" != "1" ]; then
  echo "== fuzzing (${LD_FUZZ_SECONDS:-30}s per target) =="
  bash tools/fuzz.sh "${LD_FUZZ_SECONDS:-30}"
fi
# --- end hardening -------------------------------------------------------------------------

if [ -x tools/window_smoke.sh ] || [ -f tools/window_smoke.sh ]; then
  echo "== the real window under Xvfb =="
  bash tools/window_smoke.sh build
fi
if [ "${LD_SKIP_WEB:-0}" != "1" ]; then
  echo "== the web build in Chromium =="
  bash tests/web/run.sh
fi
echo "== all checks passed =="
