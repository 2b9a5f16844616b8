#!/usr/bin/env bash
# The generated files of the web page, run by tools/web/build.sh once the game is built:
# the app icons, drawn by the game's own painter on this machine (the game ships no art
# files), and the service worker's cache version, a hash of everything it caches.
#   bash tools/web/page.sh SITE_DIR
set -euo pipefail
site="${1:?usage: tools/web/page.sh SITE_DIR}"
cd "$(dirname "$0")/../.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"

host="${LD_ICON_BUILD:-build-icon}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DLD_BUILD_TESTS=OFF -DLD_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$host" -j"${JOBS:-6}" --target lumendrift_icon >/dev/null
"$host/lumendrift_icon" "$site"
# The painter's PNGs are stored uncompressed; a phone downloads them, so squeeze them.
if command -v convert >/dev/null 2>&1; then
  for f in "$site"/icon-*.png; do
    convert "$f" -strip -define png:compression-level=9 "$f.tmp.png" && mv "$f.tmp.png" "$f"
  done
fi

shell=(index.html app.js style.css manifest.webmanifest icon-192.png icon-512.png
       lumendrift.js lumendrift.wasm lumendrift.data)
version="$(cd "$site" && cat "${shell[@]}" | sha256sum | cut -c1-16)"
sed -i "s/@LD_BUILD_VERSION@/$version/" "$site/sw.js"
echo "page: icons drawn, service worker cache $version"
