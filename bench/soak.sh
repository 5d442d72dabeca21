#!/usr/bin/env bash
# The long run: the demo played headless for FRAMES frames (100,000 by
# default) with random input from SEED (1 by default), saving and loading
# in its slots every few hundred frames, twice: once in the Release build,
# whose resident memory is logged every 1,000 frames, and once built with
# AddressSanitizer and UndefinedBehaviorSanitizer (whose own allocator
# keeps freed memory for a while, so its memory says nothing). Then every
# slot the runs saved is loaded by a short run of its own.
#
# Goals: both runs end as asked (no crash, no sanitizer report), resident
# memory after the first 10,000 frames grows by at most 1 MiB (its trend:
# see below), and every saved slot loads. Prints the figures; exit status
# 1 when a goal is missed.
#
#   bash bench/soak.sh [FRAMES] [SEED]
#
# SOAK_RELEASE and SOAK_ASAN name other build folders to use as they are
# (a quick try of the script itself with a Debug build, say); SOAK_ASAN=none
# leaves the sanitizer run out.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-100000}
seed=${2:-1}
out=build/soak
release=${SOAK_RELEASE:-}
asan=${SOAK_ASAN:-}
if [ -z "$release" ] || [ -z "$asan" ]; then
    bash scripts/install-deps.sh
fi
if [ -z "$release" ]; then
    release=build
    cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF >/dev/null
    cmake --build "$release" -j "$(nproc)" --target veskplay vesk-tool demo_game
fi
if [ -z "$asan" ]; then
    asan=build-soak-asan
    cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_SANITIZE=ON -DVESK_TESTS=OFF >/dev/null
    cmake --build "$asan" -j "$(nproc)" --target veskplay demo_game
fi

rm -rf "$out"
mkdir -p "$out"

# The input: はじめから, then a pointer that wanders and clicks (never on
# the title's quit button, whose place no other screen's click needs), the
# keys a reader uses (Enter, Space, Ctrl held, A for auto, L for the
# backlog, arrows, Esc), right clicks (which close the settings: their 戻る
# button lies where the title's quit button does), the wheel and a typed
# name; and every 400 frames the story's save button and a slot, then 200
# frames later its load button and the same slot.
# Park and Miller's generator: the same numbers from every awk.
awk -v frames="$frames" -v seed="$seed" '
function rnd(n) { state = (state * 16807) % 2147483647; return state % n }
function click(f, x, y) {
    print f, "mousemove", x, y; print f + 1, "ldown"; print f + 2, "lup"
}
BEGIN {
    state = seed % 2147483646 + 1
    # The story starts at once (はじめから), so that every seed has been
    # through its first scenes, and has loaded their music, well before
    # frame 10,000, where the memory goal begins.
    click(30, 320, 240)
    for (f = 60; f < frames - 10; f += 4 + rnd(20)) {
        if (f % 400 < 24 && f >= 400) {
            slot = 1 + rnd(3)
            click(f, 512, 318); click(f + 40, 320, 156 + 60 * (slot - 1))
            click(f + 200, 585, 318); click(f + 240, 320, 156 + 60 * (slot - 1))
            f += 260
            continue
        }
        r = rnd(100)
        if (r < 45) {
            do { x = rnd(640); y = rnd(480) } while (x >= 210 && x < 430 && y >= 362 && y < 418)
            click(f, x, y)
        } else if (r < 52) {
            print f, "mousemove", rnd(640), rnd(480)
        } else if (r < 55) {
            print f, "rdown"; print f + 1, "rup"
        } else if (r < 75) {
            split("13 32 13 32 65 76 37 38 39 40 27", keys, " ")
            k = keys[1 + rnd(11)]
            print f, "keydown", k; print f + 1, "keyup", k
        } else if (r < 85) {
            print f, "keydown 17"; print f + 30 + rnd(100), "keyup 17"
        } else if (r < 95) {
            print f, "wheel", (rnd(2) ? 1 : -1)
        } else {
            print f, "text", (rnd(2) ? "アキラ" : "ミナ")
        }
    }
}' > "$out/input.txt"

run() {  # BUILD NAME [OPTIONS...]: the soak in a copy of the game of its own
    local build=$1 name=$2
    shift 2
    rm -rf "$out/$name"
    cp -r "$build/demo/game" "$out/$name"
    # A new player: without the save file an earlier run left in the build.
    rm -f "$out/$name/save.dat" "$out/$name/save.dat.bak"
    local start=$SECONDS status=0
    "$build/veskplay" --headless --frames "$frames" --input "$out/input.txt" --answer no \
        --dump-vars "$out/$name-vars.txt" "$@" "$out/$name" >"$out/$name-out.txt" 2>"$out/$name-err.txt" || status=$?
    echo "soak: $name: $frames frames in $((SECONDS - start)) s, exit status $status"
    return "$status"
}

failed=0
run "$release" release --memory-log "$out/memory.txt" || failed=1
runs=release
if [ "$asan" != none ]; then
    runs="release asan"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run "$asan" asan || failed=1
fi
if [ -f "$out/asan-err.txt" ] && grep -q "ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:" "$out/asan-err.txt"; then
    echo "soak: the sanitizers reported (in $out/asan-err.txt):"
    grep -m 5 "ERROR: \|runtime error:" "$out/asan-err.txt"
    failed=1
fi

# Memory: what the player holds moves with the scene on screen (a film, a
# picture or a sound open or not), so growth is the trend: the mean of the
# last fifth of the run against the mean of frames 10,000 to 30,000, for the
# resident memory (the goal) and for the allocator's bytes in use. The
# highest resident figure after frame 10,000 is printed beside it.
if ! awk -v frames="$frames" '
        $1 >= 10000 && $1 <= 30000 { early += $2; earlyHeap += $3; n++ }
        $1 > frames * 0.8 { late += $2; lateHeap += $3; m++ }
        $1 > 10000 && $2 > most { most = $2 }
        END { if (!n || !m) { print "soak: too few memory figures (the run needs 40,000 frames or more)"; exit 1 }
              growth = late / m - early / n
              printf "soak: resident memory %.0f KiB over frames 10000-30000, %.0f KiB over the last fifth: %+.0f KiB (goal <= 1024); at most %d KiB after frame 10000\n", early / n, late / m, growth, most
              printf "soak: allocator bytes in use %.0f KiB, then %.0f KiB: %+.0f KiB\n", earlyHeap / n, lateHeap / m, lateHeap / m - earlyHeap / n
              exit growth > 1024 }' "$out/memory.txt"; then
    failed=1
fi

# Every slot a run saved loads: from the title, "つづきから" and the slot;
# the run goes on in the story (its chapter is back) and says nothing of
# an error.
for name in $runs; do
    slots=$("$release/vesk" list "$out/$name/save.dat" | awk '$1 == "slot" { print $2 }') || slots=
    [ -n "$slots" ] || { echo "soak: $name saved nothing"; failed=1; }
    for slot in $slots; do
        y=$((156 + 60 * (slot - 1)))
        printf '60 mousemove 320 290\n61 ldown\n62 lup\n100 mousemove 320 %d\n101 ldown\n102 lup\n' "$y" \
            > "$out/load-$slot.txt"
        check="$out/$name-load-$slot"
        rm -rf "$check"
        cp -r "$out/$name" "$check"
        "$release/veskplay" --headless --frames 300 --input "$out/load-$slot.txt" --answer no \
            --dump-vars "$check-vars.txt" "$check" >/dev/null 2>"$check-err.txt" || true
        chapter=$(awk -F'\t' '$1 == "chapter" { print $3 }' "$check-vars.txt" 2>/dev/null)
        if [ -s "$check-err.txt" ] || [ -z "$chapter" ]; then
            echo "soak: $name slot $slot does not load: $(head -c 300 "$check-err.txt")"
            failed=1
        else
            echo "soak: $name slot $slot: loads, chapter \"$chapter\""
        fi
    done
done
exit "$failed"
