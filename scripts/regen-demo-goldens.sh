#!/usr/bin/env bash
# Writes the demo's golden frames again (tests/games/demo_golden/*.png and
# the README's pictures docs/shots/demo-*.png) from a headless run of the
# built demo with demo/input.txt. The playthrough test only reads them;
# look at every rewritten PNG before committing it.
#   scripts/regen-demo-goldens.sh [BUILD-DIR]   (default build-dev)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-dev}"
cmake --build "$build" --target vesk_test_games
VESK_DEMO_GOLDEN_OUT="$root" "$build/tests/vesk_test_games" --gtest_filter='GameDemo.*'
git -C "$root" status --short tests/games/demo_golden docs/shots
