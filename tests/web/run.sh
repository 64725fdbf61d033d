#!/usr/bin/env bash
# make test-web: installs puppeteer-core from the lock file (it drives the
# installed Chromium and downloads no browser), then plays the browser build
# in BUILD (default build-web) with node's test runner.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build-web}" && pwd)
cd "$here"
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund
fi
WW_WEB_BUILD="$build" node --test --test-concurrency=1 play.test.mjs
