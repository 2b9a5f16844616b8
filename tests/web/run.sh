#!/usr/bin/env bash
# The web build's browser test: builds the web build (its libraries are cached after the first
# time), installs the test's driver from the lock file and drives the page in Debian's Chromium.
#   bash tests/web/run.sh [SITE_DIR]     screenshots go to tests/web/out/
set -euo pipefail
cd "$(dirname "$0")/../.."
site="${1:-build-web/site}"

bash tools/setup.sh --web
if [ -z "${1:-}" ]; then
  if [ ! -f tools/web/build.sh ]; then
    echo "web test: skipped, this checkout has no web build (tools/web/build.sh)"
    exit 0
  fi
  bash tools/web/build.sh "$site"
fi
# The driver only: it is pointed at the machine's own Chromium and downloads no browser.
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --prefer-offline --loglevel=error >/dev/null)
node tests/web/run.mjs "$site" --out tests/web/out
