#!/usr/bin/env bash
# Builds the player, the authoring tool and the demo game (demo/game, built
# by `vesk build` into build/demo/game/game.dat), then plays the demo: in a
# window when there is a display, else headless with a few frames written to
# build/demo/shots/frame-NNNN.png; then shows what its variables hold when it
# has closed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF
cmake --build build -j "$(nproc)"

game=build/demo/game
out=build/demo/run
shots=build/demo/shots
mkdir -p "$out" "$shots"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: playing in a window; close it (or press its 終了 button) to end"
  build/veskplay --trace "$out/trace.txt" --dump-vars "$out/vars.txt" "$game"
else
  # No display: the same game headless, 5126 frames of 16 ms (82 s of play),
  # with the scripted input of demo/input.txt (a tour through both endings)
  # and the frames the playthrough test checks written as pictures. The run
  # starts without a save file, as a new player would.
  rm -f "$shots"/frame-*.png "$game"/save.dat "$game"/save.dat.bak
  args=()
  for f in 35 120 245 400 850 1010 1370 1678 2002 2540 2848 3680 3730 4460 5116; do
    args+=(--screenshot "$(printf '%d:%s/frame-%04d.png' "$f" "$shots" "$f")")
  done
  build/veskplay --headless --frames 5126 --input demo/input.txt "${args[@]}" --audio-out "$out/sound.wav" \
    --trace "$out/trace.txt" --dump-vars "$out/vars.txt" "$game"
  echo "demo: there is no display, so the game ran headless; its frames are in $shots:"
  ls "$shots"
  echo "demo: and what it played (music, film and sounds) is in $out/sound.wav"
fi
echo "demo: the game ran $(wc -l < "$out/trace.txt") traced commands; its variables at the end:"
cat "$out/vars.txt"
