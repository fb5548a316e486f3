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
  fontconfig
)
# The workout timer's glyph font, Font Awesome 5 Free, comes from the npm
# registry: Debian's fonts-font-awesome is Font Awesome 4.7 under another
# family name. It goes to a font folder of the user's, never the repository.
fa_version=5.15.4
fa_dir="${XDG_DATA_HOME:-$HOME/.local/share}/fonts/fontawesome-free-$fa_version"
fa_missing=""
[[ -f "$fa_dir/fa-regular-400.ttf" && -f "$fa_dir/fa-solid-900.ttf" ]] || fa_missing=1
[[ -n "$fa_missing" ]] && ! command -v npm >/dev/null && packages+=(npm)
if [[ "${1:-}" == "--tests" ]]; then
  # Python reads and writes the to-do archive in the interoperability tests;
  # clang builds the fuzzer; the tip-intent tests start a private session bus
  # (dbus) and call the app on it with gdbus (libglib2.0-bin).
  packages+=(python3 clang libclang-rt-14-dev dbus libglib2.0-bin)
  # Tests switch accessibility on through Qt's platform accessibility.
  packages+=(qt6-base-private-dev)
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

if [[ -n "$fa_missing" ]]; then
  echo "Installing Font Awesome 5 Free $fa_version into $fa_dir"
  fa_tmp=$(mktemp -d)
  (cd "$fa_tmp" && npm pack --silent "@fortawesome/fontawesome-free@$fa_version" >/dev/null)
  tar -xzf "$fa_tmp"/fortawesome-fontawesome-free-*.tgz -C "$fa_tmp" \
    package/webfonts/fa-regular-400.ttf package/webfonts/fa-solid-900.ttf package/LICENSE.txt
  mkdir -p "$fa_dir"
  cp "$fa_tmp"/package/webfonts/fa-regular-400.ttf "$fa_tmp"/package/webfonts/fa-solid-900.ttf "$fa_dir"/
  cp "$fa_tmp"/package/LICENSE.txt "$fa_dir"/
  rm -rf "$fa_tmp"
  fc-cache -f "$fa_dir" >/dev/null 2>&1 || true
fi
