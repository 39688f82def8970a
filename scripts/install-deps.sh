#!/usr/bin/env bash
# Installs every Debian package Travik needs to build, test and run. Does nothing when all are present.
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    dpkg-dev lintian file doxygen
    libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev libpango1.0-dev libfontconfig-dev
    libx11-dev libxext-dev libxtst-dev
    libatk1.0-dev libatk-bridge2.0-dev
    xvfb xauth x11-utils openbox
    at-spi2-core dbus python3-pyatspi
    fonts-dejavu-core fonts-liberation2 fonts-urw-base35
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >&2
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
