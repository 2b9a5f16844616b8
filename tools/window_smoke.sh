#!/usr/bin/env bash
# The real window under Xvfb: a few seconds of scripted play must leave a screenshot that is
# not blank, with the star lit at the middle of the screen (the camera follows it); a 20:9
# window must be filled to its side edges, with no black bars; the sound device (SDL's disk
# driver) must hear the game when the settings allow it and nothing when they do not; full
# screen must fill the display and give the window back, with no window manager.
#
#   tools/window_smoke.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: tools/window_smoke.sh BUILD_DIR}"
bin="$build/lumendrift"
[ -x "$bin" ] || { echo "window smoke: no binary at $bin" >&2; exit 1; }
for tool in xvfb-run convert; do
  command -v "$tool" >/dev/null || { echo "window smoke: $tool is missing (tools/setup.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "window smoke: FAIL: $*" >&2; exit 1; }

run_window() {  # run_window SCRIPT FRAMES EXTRA_ARGS...
  local script="$1" frames="$2"
  shift 2
  timeout 120 xvfb-run -a -s "-screen 0 2560x1440x24" \
    "$bin" --scene play --frames "$frames" --script "$script" --data-dir "$work/data" "$@"
}

# --- picture ---------------------------------------------------------------------------------
mkdir -p "$work/data"
cat >"$work/steer.txt" <<'SCRIPT'
setting firsttime 0
scene play
start
stick 0.5 0.3
frames 30
stick -0.4 0.2
frames 30
stick 0 0
SCRIPT
SDL_AUDIODRIVER=dummy run_window "$work/steer.txt" 180 --screenshot "$work/play.png" >"$work/play.log" 2>&1 \
  || { cat "$work/play.log" >&2; fail "the game did not run to its last frame"; }
[ -s "$work/play.png" ] || fail "no screenshot was written"
size="$(convert "$work/play.png" -format "%w %h" info:)"
read -r w h <<<"$size"
spread="$(convert "$work/play.png" -colorspace Gray -format "%[fx:standard_deviation]" info:)"
echo "screenshot $w x $h, spread of grey levels $spread"
awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || fail "the screenshot is blank (spread $spread)"
# The brightest pixel within a few pixels of the middle: the star sits there.
centre="$(convert "$work/play.png" -gravity center -crop 13x13+0+0 +repage -colorspace Gray \
  -format "%[fx:maxima]" info:)"
echo "brightness at the middle $centre"
awk -v c="$centre" 'BEGIN { exit !(c > 0.75) }' || fail "the star is not drawn at the middle (brightness $centre)"

# --- a wide window ---------------------------------------------------------------------------
SDL_AUDIODRIVER=dummy run_window "$work/steer.txt" 120 --window 2400x1080 --safe-area 90,0,90,0 \
  --screenshot "$work/wide.png" >"$work/wide.log" 2>&1 \
  || { cat "$work/wide.log" >&2; fail "the game did not run in a 2400x1080 window"; }
read -r w h <<<"$(convert "$work/wide.png" -format "%w %h" info:)"
[ "$w" = 2400 ] && [ "$h" = 1080 ] || fail "the wide screenshot is $w x $h, not 2400 x 1080"
# Space is dark but never black: a bar left unpainted at either side would be (mean 0; the
# backdrop alone measures about 0.02 to 0.17 with the stars that happen to fall there).
for side in West East; do
  edge="$(convert "$work/wide.png" -gravity "$side" -crop 3x1080+0+0 +repage -colorspace Gray \
    -format "%[fx:mean]" info:)"
  echo "wide window, $side edge brightness $edge"
  awk -v e="$edge" 'BEGIN { exit !(e > 0.005) }' || fail "a black bar at the $side edge of a wide window"
done

# --- a screenshot that cannot be written -----------------------------------------------------
# It says why and the run fails, rather than ending as if the picture had been taken.
if SDL_AUDIODRIVER=dummy run_window "$work/steer.txt" 30 --screenshot "$work/no-such-folder/shot.png" \
  >"$work/noshot.log" 2>&1; then
  cat "$work/noshot.log" >&2
  fail "a screenshot that could not be written still ended the run with success"
fi
grep -q "screenshot" "$work/noshot.log" || { cat "$work/noshot.log" >&2; fail "no word on the lost screenshot"; }

# --- sound -----------------------------------------------------------------------------------
listen() {  # listen MUSIC SOUND OUTFILE
  rm -rf "$work/data" && mkdir -p "$work/data"
  printf 'setting isMusic %s\nsetting isSound %s\nsetting firsttime 0\nscene play\nstart\nframes 90\n' \
    "$1" "$2" >"$work/listen.txt"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$3" SDL_DISKAUDIODELAY=1 \
    run_window "$work/listen.txt" 90 >"$work/listen.log" 2>&1 \
    || { cat "$work/listen.log" >&2; fail "the game did not run with the disk audio driver"; }
  grep -q "runs silent" "$work/listen.log" && { cat "$work/listen.log" >&2; fail "no disk audio device"; }
  [ -f "$3" ] || fail "the disk audio driver wrote nothing"
}
listen 1 1 "$work/on.raw"
loud="$(tr -d '\000' <"$work/on.raw" | wc -c)"
echo "sound on: $(stat -c %s "$work/on.raw") bytes written, $loud not silent"
[ "$loud" -gt 10000 ] || fail "no sound with music and sound on"
listen 0 0 "$work/off.raw"
quiet="$(tr -d '\000' <"$work/off.raw" | wc -c)"
echo "sound off: $(stat -c %s "$work/off.raw") bytes written, $quiet not silent"
[ "$quiet" -eq 0 ] || fail "sound was heard with music and sound off"
# --- full screen -----------------------------------------------------------------------------
# Xvfb runs no window manager: the game itself must fill the display and give the window back.
if [ -x "$build/test_window" ]; then
  timeout 120 xvfb-run -a -s "-screen 0 1600x900x24" "$build/test_window" --gtest_filter='Fullscreen.*' \
    >"$work/full.log" 2>&1 || { cat "$work/full.log" >&2; fail "full screen did not fill the display or come back"; }
  grep -q 'PASSED.*1 test' "$work/full.log" || { cat "$work/full.log" >&2; fail "the full screen test did not run"; }
  echo "full screen: fills the display and comes back"
fi
echo "window smoke: ok"
