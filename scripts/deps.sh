#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the programs and the tests need (and any named
# as arguments), if missing.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-webengine-dev qt6-multimedia-dev qt6-svg-dev qt6-charts-dev qt6-qpa-plugins
  libqt6sql6-sqlite libqt6svg6 libssl-dev libpng-dev libzip-dev libsqlite3-dev
  fonts-noto-cjk qt6-translations-l10n
  qt6-speech-dev qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  xvfb openbox wmctrl xdotool
  at-spi2-core python3-pyatspi
)
# Further packages a caller needs (the packaging scripts name theirs).
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
