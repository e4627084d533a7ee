#!/usr/bin/env bash
# The whole-game run of tests/e2e/WholeGameTest.cpp in a real window under
# Xvfb, once per language, with screenshots of every step: first launch and
# level 1 with its hint, the editor and its hint, the level 2 vehicle built
# part by part, level 2, the shop's advertisement, the settings, a restart.
#   bash tools/screens/whole-game.sh OUT_DIR [PLAYER] [LANGUAGE...]
# Writes OUT_DIR/<language>/<step>-<frame>-<what>.png, each run's log and the
# data folder's values after each step (<step>.data.txt).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../.."
out="${1:?output folder}"
player="${2:-$root/build/release/app/haulstead}"
shift $(($# > 1 ? 2 : 1))
languages=("$@")
((${#languages[@]})) || languages=(en ru de fr)
inputs="$root/tests/data/wholegame"
[[ -x "$player" ]] || { echo "no player at $player (build the haulstead target)"; exit 2; }
work="$(mktemp -d)"
failed=0
trap 'rm -rf "$work"' EXIT

# A window shows the advertisements' stand-in, which waits for its Close
# (640, 240) where a headless run closes them by itself: the interstitial
# before level 2 at once, the rewarded one once its two seconds are over.
declare -A extra=(
    [3-second-level]=$'100 mouse_move 640 240\n101 mouse_down 0\n103 mouse_up 0'
    [4-shop]=$'230 mouse_move 640 240\n231 mouse_down 0\n233 mouse_up 0'
)
# Frames to photograph per step, frame:what.
declare -A shots=(
    [1-first-level]="100:level1-hint 140:level1-hint-gone 700:level1-driving 1410:level1-completed 1690:editor-hint"
    [2-build-level2-vehicle]="95:removed 155:spacer 215:two-spacers 275:connector 335:hub 410:vehicle-built"
    [3-second-level]="60:interstitial 300:level2 1500:level2-driving 2690:level2-completed 2890:editor"
    [4-shop]="75:shop 150:rewarded-ad 290:shop-paid 335:editor"
    [5-settings]="60:settings-on 100:music-off 150:both-off 195:editor"
    [6-relaunch]="30:editor-restarted 110:settings-kept"
)
steps=(1-first-level 2-build-level2-vehicle 3-second-level 4-shop 5-settings 6-relaunch)

for lang in "${languages[@]}"; do
    dir="$out/$lang"
    data="$work/data-$lang"
    rm -rf "$dir" "$data"
    mkdir -p "$dir" "$data"
    for step in "${steps[@]}"; do
        script="$work/$step.input"
        cat "$inputs/$step.input" >"$script"
        [[ -n "${extra[$step]:-}" ]] && printf '%s\n' "${extra[$step]}" >>"$script"
        args=()
        for shot in ${shots[$step]}; do args+=(--screenshot "${shot%%:*}:$dir/$step-${shot%%:*}-${shot#*:}.png"); done
        xvfb-run -a -s '-screen 0 1280x720x24' "$player" --window 1280x720 --fixed-delta 0.0166667 \
            --language "$lang" --data-dir "$data" --input "$script" --frames 4000 --log-file "$dir/$step.log" \
            "${args[@]}" >"$dir/$step.out" 2>&1 ||
            { echo "$lang $step: the player failed, see $dir/$step.out"; failed=1; break; }
        for f in "$data"/data_storage/*.data; do printf '%s: %s\n' "$(basename "$f" .data)" "$(cat "$f")"; done \
            >"$dir/$step.data.txt"
        grep '^Error' "$dir/$step.log" || true
    done
    cp "$data/analytics.jsonl" "$dir/analytics.jsonl" 2>/dev/null || true
    echo "$lang: $(find "$dir" -name '*.png' | wc -l) screenshots in $dir"
done
exit $failed
