#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
"$here/scripts/build.sh"
cd "$here"
ctest --test-dir build --output-on-failure -j2 --timeout 600
