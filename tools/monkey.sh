#!/usr/bin/env bash
# Builds the monkey and runs N seeded runs (default 1000) in parallel shards, then lists every
# failing seed with the frame it failed in and the command that replays it.
#   bash tools/monkey.sh            # seeds 1..1000
#   bash tools/monkey.sh 200        # seeds 1..200
#   LD_MONKEY_JOBS=3 LD_MONKEY_BUILD=build-sanitize bash tools/monkey.sh 100
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-1000}"
jobs="${LD_MONKEY_JOBS:-$(nproc)}"
build="${LD_MONKEY_BUILD:-build-monkey}"
case "$seeds" in ''|*[!0-9]*) echo "monkey: N must be a whole number, got \"$seeds\"" >&2; exit 2 ;; esac

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLD_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$jobs" --target test_monkey >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
per=$(( (seeds + jobs - 1) / jobs ))
first=1
shard=0
echo "== monkey: $seeds seeds in shards of $per on $jobs jobs ($build) =="
while [ "$first" -le "$seeds" ]; do
  count=$per
  [ $((first + count - 1)) -gt "$seeds" ] && count=$((seeds - first + 1))
  LD_MONKEY_FIRST=$first LD_MONKEY_SEEDS=$count \
    "$build/test_monkey" --gtest_filter='Monkey.*' >"$work/shard$shard.log" 2>&1 &
  first=$((first + count))
  shard=$((shard + 1))
done
status=0
wait || status=1

failures="$(grep -h '^MONKEY FAIL' "$work"/shard*.log | sort -t= -k2 -n || true)"
grep -h '^monkey:' "$work"/shard*.log || true
if [ -n "$failures" ]; then
  echo "$failures"
  echo "replay one: LD_MONKEY_SEED=S LD_MONKEY_TRACE=1 $build/test_monkey --gtest_filter='Monkey.*'"
  exit 1
fi
if [ "$status" != 0 ]; then
  # A shard that died without a MONKEY FAIL line crashed: show its end.
  for f in "$work"/shard*.log; do grep -q '\[  PASSED  \]' "$f" || tail -n 30 "$f"; done
  exit 1
fi
echo "monkey: all $seeds seeds passed"
