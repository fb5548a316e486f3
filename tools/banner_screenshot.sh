#!/bin/sh
# Saves pictures of an award banner over the home tab bar, phone and tablet
# layout, rendered offscreen: banner-phone.png and banner-tablet.png in <outdir>.
# Builds what it needs first, in $VEXOR_BUILD_DIR (default: <repo>/build).
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 <outdir>" >&2
  exit 2
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXOR_BUILD_DIR:-$repo/build}
mkdir -p "$1"
out=$(cd "$1" && pwd)

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$repo" -B "$build" -G Ninja
fi
ninja -C "$build" tst_bannershot

QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' VEXOR_SCREENSHOT_DIR="$out" \
  "$build/tests/tst_bannershot" -silent
echo "$out/banner-phone.png"
echo "$out/banner-tablet.png"
