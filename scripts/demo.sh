#!/usr/bin/env bash
# Builds the player, the authoring tool and the demo game (demo/game, built
# by `vesk build` into build/demo/game/game.dat), then plays the demo: in a
# window when there is a display, else headless with a few frames written to
# build/demo/shots/frame-NNN.png; then shows what its variables hold when it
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
  # No display: the same game headless, 600 frames of 16 ms, with scripted
  # input (demo/input.txt: hover and click the red orb, turn the story's page, choose in its menu) and a few frames
  # written as pictures.
  rm -f "$shots"/frame-*.png
  args=()
  for f in 0 60 120 300 419 465 599; do args+=(--screenshot "$(printf '%d:%s/frame-%03d.png' "$f" "$shots" "$f")"); done
  build/veskplay --headless --frames 600 --input demo/input.txt "${args[@]}" --audio-out "$out/sound.wav" \
    --trace "$out/trace.txt" --dump-vars "$out/vars.txt" "$game"
  echo "demo: there is no display, so the game ran headless; its frames are in $shots:"
  ls "$shots"
  echo "demo: and what it played (the tune and the clicks) is in $out/sound.wav"
fi
echo "demo: the game ran $(wc -l < "$out/trace.txt") traced commands; its variables at the end:"
cat "$out/vars.txt"
