#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_ttf, SDL2_mixer, FreeType, Box2D) from
# their Debian source packages with emscripten, once, into the user's cache folder. A second run
# with the same versions finds them there and does nothing.
# Prints the install prefix on its last line.
set -euo pipefail

CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/lumendrift-web"
PACKAGES=(libsdl2 libsdl2-ttf libsdl2-mixer freetype box2d)
JOBS="${JOBS:-6}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

mkdir -p "$CACHE/src" "$CACHE/apt/lists/partial" "$CACHE/apt/cache/archives/partial" "$CACHE/apt/sources.list.d"

# A private source list: the machine's own archive addresses, asking for sources instead of
# binaries, so the machine's apt state is left alone and no address lives in the repository.
fetch_sources() {
  local apt="$CACHE/apt"
  : > "$apt/sources.list"
  rm -f "$apt/sources.list.d/"*
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$apt/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >> "$apt/sources.list"
  done
  local opts=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o "Dir::Etc::sourceparts=$apt/sources.list.d"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1")
  apt-get "${opts[@]}" update -q >&2
  # The versions of this machine's release, whatever its archive serves today.
  (cd "$CACHE/src" && apt-get "${opts[@]}" source --download-only -q "${PACKAGES[@]}" >&2)
}

# The newest upstream tarball of `pkg` that is here, or nothing.
tarball_of() {
  ls "$CACHE/src/${1}"_*.orig.tar.* 2>/dev/null | sort -V | tail -1
}

# Unpacks the upstream tarball of `pkg` (no dpkg-dev needed); prints the source folder.
unpack() {
  local pkg="$1" tarball dir
  tarball=$(tarball_of "$pkg")
  [ -n "$tarball" ] || { echo "web deps: no source tarball for $pkg" >&2; exit 1; }
  dir="$CACHE/src/$(basename "${tarball%.orig.tar.*}")"
  if [ ! -d "$dir" ]; then
    mkdir -p "$dir.part"
    tar -xf "$tarball" -C "$dir.part" --strip-components=1
    mv "$dir.part" "$dir"
  fi
  echo "$dir"
}

build() {
  local name="$1" src="$2"; shift 2
  echo "web deps: building $name" >&2
  emcmake cmake -S "$src" -B "$CACHE/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$CACHE/build/$name" -j"$JOBS" >&2
  cmake --install "$CACHE/build/$name" >&2
}

mkdir -p "$CACHE/src"
for pkg in "${PACKAGES[@]}"; do
  if [ -z "$(tarball_of "$pkg")" ]; then fetch_sources; break; fi
done

# One prefix per set of versions (and compiler), so a new set never mixes with an old one.
KEY=""
for pkg in "${PACKAGES[@]}"; do
  t=$(basename "$(tarball_of "$pkg")")
  KEY+="${t%.orig.tar.*}_"
done
KEY+="em-$(emcc -dumpversion)"
PREFIX="$CACHE/$KEY"
if [ -f "$PREFIX/.done" ]; then
  echo "$PREFIX"
  exit 0
fi
rm -rf "$CACHE/build" "$PREFIX"

build sdl2 "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build freetype "$(unpack freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build box2d "$(unpack box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build sdl2_ttf "$(unpack libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_INSTALL=ON
build sdl2_mixer "$(unpack libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON

touch "$PREFIX/.done"
echo "$PREFIX"
