#!/usr/bin/env bash
# make test-web: installs puppeteer-core from npm (it never downloads a browser) and drives the
# site in Debian's chromium with node's test runner.
#   run.sh SITE_DIR
set -euo pipefail
site="$(realpath "$1")"
cd "$(dirname "$0")"
if [ ! -d node_modules/puppeteer-core ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
QF_WEB_SITE="$site" node --test --test-reporter=spec web.test.mjs page.test.mjs determinism.test.mjs
# The timed loads alone, so no other test's browser shares the machine with them.
QF_WEB_SITE="$site" node --test --test-reporter=spec load.test.mjs
# The page against the real server, when the native builds of the server and the game are given.
if [ -n "${QF_SERVER_EXE:-}" ]; then
  QF_WEB_SITE="$site" node --test --test-reporter=spec online.test.mjs
else
  echo "run.sh: no QF_SERVER_EXE, so the online tests do not run (make test-web gives it)"
fi
