#!/usr/bin/env bash
# Makes the workout timer's sounds in Resources/sounds/ from synthesized
# tones: a short tick each second, a rising chime when a work period ends, a
# falling one when a rest ends and a three-note fanfare when the workout is
# done. Needs sox and lame (Debian packages of the same names).
set -euo pipefail
cd "$(dirname "$0")/../Resources/sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# tone NAME SECONDS FREQUENCY [more sox effects]: one soft sine note with a
# quick attack and a fading tail, mono 44.1 kHz.
tone() {
  local name=$1 length=$2 freq=$3
  shift 3
  sox -q -n -r 44100 -c 1 -b 16 "$tmp/$name.wav" synth "$length" sine "$freq" fade q 0.005 "$length" "$(awk "BEGIN { print $length * 0.7 }")" gain -6 "$@"
}

tone tick 0.08 1500
tone up1 0.18 660
tone up2 0.30 880
tone down1 0.18 880
tone down2 0.30 587
tone done1 0.16 523
tone done2 0.16 659
tone done3 0.50 784

sox -q "$tmp/tick.wav" "$tmp/dontSleepPhone.wav"
sox -q "$tmp/up1.wav" "$tmp/up2.wav" "$tmp/setFinished.wav"
sox -q "$tmp/down1.wav" "$tmp/down2.wav" "$tmp/restFinished.wav"
sox -q "$tmp/done1.wav" "$tmp/done2.wav" "$tmp/done3.wav" "$tmp/workoutDone.wav"

for name in dontSleepPhone setFinished restFinished workoutDone; do
  lame --quiet --noreplaygain -m m -b 64 "$tmp/$name.wav" "$name.mp3"
  echo "wrote Resources/sounds/$name.mp3"
done
