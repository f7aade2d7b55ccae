#!/usr/bin/env bash
# Runs atspi_names.py under a session bus of its own (the accessibility bus comes up on it);
# skips, with code 77, where the tools are missing. Arguments: the trainer, the editor, the program folder.
set -euo pipefail
for tool in Xvfb xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/deps.sh installs it)"
    exit 77
  fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP: python3-pyatspi is not installed (scripts/deps.sh installs it)"
  exit 77
fi
exec dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_names.py" "$@"
