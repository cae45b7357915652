#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run, when any is missing; packages
# named as arguments (what CI or the package build needs besides) are checked and installed with them.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libfontconfig-dev libfreetype-dev libpng-dev
  libvorbis-dev libebur128-dev libgtest-dev libmpfr-dev libbenchmark-dev fonts-spleen fonts-terminus fonts-comic-neue
  xvfb xauth xdotool x11-utils desktop-file-utils appstream "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "nightacre: missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "nightacre: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q "${missing[@]}"
