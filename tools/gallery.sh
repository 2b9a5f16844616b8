#!/usr/bin/env bash
# One screenshot of each state a player meets, in the real window under Xvfb, at a desktop
# size and at a phone's landscape viewport (docs/gallery.md lists the states).
#
#   tools/gallery.sh BUILD_DIR [OUT_DIR] [STATE...]     (OUT_DIR default: out/gallery)
set -euo pipefail
build="${1:?usage: tools/gallery.sh BUILD_DIR [OUT_DIR] [STATE...]}"
out="${2:-out/gallery}"
shift $(( $# >= 2 ? 2 : 1 ))
bin="$build/lumendrift"
[ -x "$bin" ] || { echo "gallery: no binary at $bin" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "gallery: xvfb-run is missing (tools/setup.sh)" >&2; exit 1; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Each state: a name, the frames to run, then the script's lines. A state whose moment is over in
# a few frames may name the frames at one size apart (frames[NAME-SIZE]): a big window draws
# fewer frames in the same time.
declare -A script frames
add() { frames[$1]=$2; script[$1]="$3"; }
quiet=$'setting isSound 0\nsetting isMusic 0\n'
play=$'setting firsttime 0\nsetting firstPower 0\nscene play\nstart\n'

add menu 40 "setting firsttime 0
scene menu
start"
add menu-settings 40 "setting firsttime 0
scene menu
start
frames 5
click Menu/SettingsButton"
add menu-controls 40 "setting firsttime 1
scene menu
start
frames 5
click Menu/PlayButton"
add menu-share 30 "setting firsttime 0
scene menu
start
frames 5
click Menu/ShareButton"
add play-start 90 "${play}stick 0.3 0.2
frames 40"
add play-level4 260 "${play}frames 5
set HUD/Clock Score.StartTime 383
frames 200"
add play-border 60 "${play}frames 30
set Player position 8.9 3
frames 20"
add play-lowglow 30 "${play}frames 5
set HUD/GlowBar Progress.Charge 3.6
frames 20"
add play-glowout 7 "${play}frames 5
set HUD/GlowBar Progress.Charge 0.03"
frames[play-glowout-1920x1080]=6
# A shot laid on the star: the red blink of a hit; on the shield: the edges lit in its colour;
# a meteoroid run into the shield: a kill, its burst in its colour and the edges touched.
add flash-hit 24 "${play}frames 20
set RedShot position 0.3 0
set RedShot active true"
shield="${play}frames 10
set Pickups/BluePowerUp position 0 0
set Pickups/BluePowerUp active true
frames 20
press power
frames 20
"
add flash-shield 53 "${shield}set RedShot position 0.3 0
set RedShot active true"
add flash-kill 54 "${shield}set RedMeteoroid position 0.5 0
set RedMeteoroid active true"
# One of each kind side by side: a meteoroid, a time bomb, a charge point and a pickup.
add play-kinds 40 "${play}frames 20
set RedMeteoroid position 3.5 -1.5
set RedMeteoroid active true
set TimeBomb position 3 1.8
set TimeBomb active true
set Pickups/YellowPowerUp position -3 1.8
set Pickups/YellowPowerUp active true
set ChargePoint position -3.5 -1.5
set ChargePoint active true
frames 8"
add play-pickup 120 "${play}frames 20
set Pickups/BluePowerUp position 2 1
set Pickups/BluePowerUp active true
set Pickups/RedPowerUp position -2 1
set Pickups/RedPowerUp active true
frames 60"
for c in Red Blue Yellow Cyan Orange Purple; do
  lc="${c,,}"
  add "power-armed-$lc" 60 "${play}frames 10
set Pickups/${c}PowerUp position 0 0
set Pickups/${c}PowerUp active true
frames 20"
  add "power-on-$lc" 140 "${play}frames 10
set Pickups/${c}PowerUp position 0 0
set Pickups/${c}PowerUp active true
frames 20
press power
frames 80"
done
# A shield in its last seconds: the bar short and the vignette beating.
add power-ending 150 "${play}frames 10
set Pickups/BluePowerUp position 0 0
set Pickups/BluePowerUp active true
frames 40
press power
frames 40
set HUD/GlowBar Progress.PowerUPCharge 2.5
frames 50"
add power-hint 60 "setting firsttime 0
setting firstPower 1
scene play
start
frames 10
set Pickups/RedPowerUp position 0 0
set Pickups/RedPowerUp active true
frames 20"
add pause 60 "${play}frames 20
click UI/PauseButton"
add exit-dialog 60 "${play}frames 20
back"
add death 12 "${play}frames 4
set Player position 10.3 0
stick 1 0"
add revive 150 "${play}frames 4
set Player position 10.3 0
stick 1 0
frames 20
stick 0 0"
# The victory's burst is caught in flight.
add victory 85 "${play}frames 5
set HUD/Clock Score.StartTime 2"
frames[victory-1920x1080]=75

want=("$@")
[ ${#want[@]} -eq 0 ] && want=("${!script[@]}")
sizes=("1920x1080" "915x412")
shoot() {  # shoot NAME SIZE
  local name="$1" size="$2" dir="$work/$1-$2"
  mkdir -p "$dir/data"
  local png="$out/$name-$size.png"
  rm -f "$png"
  SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s "-screen 0 ${size}x24" \
    "$bin" --window "$size" --frames "${frames[$name-$size]:-${frames[$name]}}" --script "$work/$name.txt" \
    --data-dir "$dir/data" --screenshot "$png" >"$dir/log" 2>&1 \
    || { echo "gallery: $name at $size failed:" >&2; tail -5 "$dir/log" >&2; return 1; }
  [ -s "$png" ] || { echo "gallery: $name at $size left no screenshot" >&2; return 1; }
  echo "$png"
}
for name in "${want[@]}"; do
  [ -n "${script[$name]+x}" ] || { echo "gallery: no state \"$name\"" >&2; exit 1; }
  printf '%s%s\n' "$quiet" "${script[$name]}" >"$work/$name.txt"
done
# A few windows at a time: the machine is shared.
failed=0
for name in "${want[@]}"; do
  for size in "${sizes[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || failed=1; done
    shoot "$name" "$size" &
  done
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || failed=1; done
exit "$failed"
