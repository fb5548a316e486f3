#!/usr/bin/env bash
# Installs what building, running and testing Vexor needs on Debian 12,
# through sudo when not root. Packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-multimedia-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  libplist-dev libplist++-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)
if [[ "${1:-}" == "--tests" ]]; then
  # Python reads and writes the to-do archive in the interoperability tests;
  # clang builds the fuzzer; the tip-intent tests start a private session bus
  # (dbus) and call the app on it with gdbus (libglib2.0-bin).
  packages+=(python3 clang libclang-rt-14-dev dbus libglib2.0-bin)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
