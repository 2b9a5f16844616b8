#!/usr/bin/env bash
# Builds the web build and serves it on this machine's loopback address (a secure context, so
# the game installs and plays offline there too). --lan serves it to phones on the same network.
#   bash tools/web/serve.sh [--lan] [--port N] [--no-build]
set -euo pipefail
cd "$(dirname "$0")/../.."

site="build-web/site"
build=1
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) args+=(--lan) ;;
    --port)
      [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "serve: --port needs a number" >&2; exit 2; }
      args+=(--port "$2"); shift ;;
    --no-build) build=0 ;;
    -h|--help) sed -n 2,4p "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "serve: unknown option \"$1\" (try --help)" >&2; exit 2 ;;
  esac
  shift
done

bash tools/setup.sh --web
if [ "$build" = 1 ]; then
  bash tools/web/build.sh "$site"
fi
if [ ! -f "$site/lumendrift.wasm" ]; then
  echo "serve: $site has no web build; run without --no-build" >&2
  exit 1
fi
exec node tools/web/static_server.mjs "$site" "${args[@]}"
