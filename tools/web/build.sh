#!/usr/bin/env bash
# Builds the browser version of the game into a folder of static files:
#   tools/web/build.sh [SITE_DIR]      (default: build-web/site)
# The libraries are built once into the user's cache folder (tools/web/deps.sh); the game's own
# build folder is build-web/, so a second run only compiles what changed.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
SITE="${1:-build-web/site}"
BUILD="$ROOT/build-web"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

command -v emcc >/dev/null || { echo "web build: emcc is missing; run tools/setup.sh --web" >&2; exit 1; }
PREFIX=$(tools/web/deps.sh | tail -1)

# The JSON headers are copied so the host's include folder never reaches the browser build.
mkdir -p "$BUILD/include"
rm -rf "$BUILD/include/nlohmann"
cp -r /usr/include/nlohmann "$BUILD/include/nlohmann"

# The page downloads the font: only the Latin letters, punctuation and symbols the game can
# write are kept (the game's texts are ASCII with a few dashes and quotes).
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
mkdir -p "$BUILD/font"
if [ ! -s "$BUILD/font/DejaVuSans.ttf" ] || [ "$FONT" -nt "$BUILD/font/DejaVuSans.ttf" ]; then
  # Debian's own interpreter holds Debian's fontTools, whatever python3 comes first on PATH.
  PY=/usr/bin/python3
  [ -x "$PY" ] || PY=python3
  if "$PY" -c "import fontTools.subset" 2>/dev/null; then
    "$PY" -m fontTools.subset "$FONT" --output-file="$BUILD/font/DejaVuSans.ttf" \
      --unicodes="U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+25A0-25CF,U+2605-2606" \
      --layout-features='kern,liga' --desubroutinize
  else
    echo "web build: fontTools is missing (tools/setup.sh --web installs it); the page downloads the whole font" >&2
    cp "$FONT" "$BUILD/font/DejaVuSans.ttf"
  fi
fi

# Configured every time (a second or two); a new set of libraries (a new prefix) starts the
# configuration afresh, so no path of the old set stays in its cache.
CACHE_ROOT=$(dirname "$PREFIX")
if [ -f "$BUILD/CMakeCache.txt" ] && grep -F "$CACHE_ROOT/" "$BUILD/CMakeCache.txt" | grep -qvF "$PREFIX/"; then
  rm -f "$BUILD/CMakeCache.txt"
fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
  -DLD_WEB_JSON_INCLUDE="$BUILD/include" -DLD_FONT="$BUILD/font/DejaVuSans.ttf" \
  "${launcher[@]}" >/dev/null
CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}" cmake --build "$BUILD" -j"${JOBS:-6}" --target lumendrift

mkdir -p "$SITE"
cp "$BUILD/lumendrift.js" "$BUILD/lumendrift.wasm" "$BUILD/lumendrift.data" "$SITE/"
# The page around the game (web/), as it stands.
if [ -d web ]; then
  find web -maxdepth 1 -type f ! -name '*.md' -exec cp {} "$SITE/" \;
  for d in web/*/; do [ -d "$d" ] && cp -r "$d" "$SITE/"; done
fi
if [ -x tools/web/page.sh ]; then tools/web/page.sh "$SITE"; fi
echo "web build: $SITE"
