#!/usr/bin/env bash
# The sound of a whole run: the built-in pilot plays one windowed run under Xvfb while SDL's
# disk audio driver writes the mixed output to a file; the run must leave no full-scale sample.
# Prints the peak level and the number of full-scale samples. Takes as long as the run (minutes).
#
#   tools/audio_peak.sh BUILD_DIR [SEED]
set -euo pipefail
build="${1:?usage: tools/audio_peak.sh BUILD_DIR [SEED]}"
seed="${2:-3}"
bin="$build/lumendrift"
[ -x "$bin" ] || { echo "audio peak: no binary at $bin" >&2; exit 1; }
for tool in xvfb-run od awk; do
  command -v "$tool" >/dev/null || { echo "audio peak: $tool is missing (tools/setup.sh)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/run.raw" \
  timeout 1200 xvfb-run -a -s "-screen 0 1280x720x24" \
  "$bin" --autoplay --summary --seed "$seed" --data-dir "$work/data" >"$work/run.log" 2>&1 \
  || { cat "$work/run.log" >&2; echo "audio peak: the run failed" >&2; exit 1; }
grep -q "runs silent" "$work/run.log" && { cat "$work/run.log" >&2; echo "audio peak: no disk audio device" >&2; exit 1; }
grep '^{' "$work/run.log" | tail -1
od -An -v -t d2 -w2 "$work/run.raw" | awk '
  { v = $1 < 0 ? -$1 : $1; if (v > peak) peak = v; if ($1 >= 32767 || $1 <= -32768) full++; n++ }
  END {
    db = peak > 0 ? 20 * log(peak / 32768) / log(10) : -999
    printf "%d samples (%.1f s), peak %d (%.2f dBFS), %d at full scale\n", n, n / 88200, peak, db, full
    exit full > 0
  }' || { echo "audio peak: FAIL: the mix reached full scale" >&2; exit 1; }
echo "audio peak: ok"
