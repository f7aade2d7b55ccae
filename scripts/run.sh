#!/usr/bin/env bash
# Installs what is missing, builds, lays out the program folder and starts the trainer there.
# The folder defaults to ~/明途学驾; give another as the first argument.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$HOME/明途学驾}"
"$here/scripts/deps.sh"
"$here/scripts/build.sh"
cmake --install "$here/build" --prefix "$folder" >/dev/null
cd "$folder"   # the programs find their data beside them, in the working directory
exec "./明途学驾"
