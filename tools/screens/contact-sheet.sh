#!/usr/bin/env bash
# A contact sheet of every campaign level at its start and at the end of its
# reference run, played in a real window under Xvfb through the editor's Play
# button. The reference runs' test keys become the level window's buttons:
# E and Q hold the actuator buttons, Tab presses the next-actuator button.
#   bash tools/screens/contact-sheet.sh OUT_DIR [PLAYER]
# Needs xvfb-run and ImageMagick's montage.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../.."
out="${1:?output folder}"
player="${2:-$root/build/release/app/haulstead}"
campaign="$root/tests/data/campaign"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Screen points of a 1280x720 window (y up): the editor's Play button and the
# level window's apply-forward, apply-backward and next-actuator buttons.
PLAY="1063 95"; FORWARD="1190 230"; BACKWARD="1190 90"; NEXT="1050 90"
LEVEL_START=130   # frames from the Play click to a live level, with margin

levels=()
for f in "$campaign"/Level*.vehicle.txt; do
    n="${f##*/Level}"; levels+=("${n%%.*}")
done
IFS=$'\n' levels=($(sort -n <<<"${levels[*]}")); unset IFS

for n in "${levels[@]}"; do
    data="$work/data$n/data_storage"
    mkdir -p "$data"
    printf '%s' "1.2.0" >"$data/game_version.data"
    printf '%s' "$((n - 1))" >"$data/campaign_completed_levels_count.data"
    printf '%s' "5000" >"$data/inventory_soft_currency.data"
    printf '%s' "2;3;4;5;6;7;8;9;10;11;12" >"$data/inventory_unlocked_blocks.data"
    printf '%s' "1;2" >"$data/inventory_unlocked_wheels.data"
    printf '%s' "first_level_deliver_cargo;vehicle_editor_add_block" >"$data/tutorial_completed_steps.data"
    tr -d '\n' <"$campaign/Level$n.vehicle.txt" >"$data/garage_current_vehicle.data"

    # Level 1 opens by itself on a first run; later levels through Play.
    offset=$LEVEL_START
    script="$work/level$n.input"
    : >"$script"
    if [[ $n -gt 1 ]]; then
        printf '99 mouse_move %s\n100 mouse_down 0\n103 mouse_up 0\n' "$PLAY" >>"$script"
        offset=$((100 + LEVEL_START))
    fi
    last=0
    while read -r frame event arg rest; do
        [[ -z "${frame:-}" || "$frame" == \#* ]] && continue
        f=$((frame + offset)); ((f > last)) && last=$f
        case "$event $arg" in
            "key_down e") printf '%d mouse_move %s\n%d mouse_down 0\n' $f "$FORWARD" $f ;;
            "key_up e"|"key_up q") printf '%d mouse_up 0\n' $f ;;
            "key_down q") printf '%d mouse_move %s\n%d mouse_down 0\n' $f "$BACKWARD" $f ;;
            "key_down tab") printf '%d mouse_move %s\n%d mouse_down 0\n%d mouse_up 0\n' $f "$NEXT" $f $((f + 2)) ;;
            "key_up tab") ;;
            *) printf '%d %s %s %s\n' $f "$event" "$arg" "${rest:-}" ;;
        esac
    done <"$campaign/Level$n.input" >>"$script"
    # Shot two seconds after the par time of docs/levels.md (40 s without one).
    par="$(grep -E "^\| $n \|" "$root/docs/levels.md" | grep -oE '[0-9]+(\.[0-9]+)? s \|$' | grep -oE '^[0-9]+' || true)"
    end=$((offset + (${par:-38} + 3) * 60))
    ((end > last)) || end=$((last + 60))
    xvfb-run -a -s '-screen 0 1280x720x24' "$player" --window 1280x720 --ads nofill --fixed-delta 0.0166667 \
        --data-dir "$work/data$n" --input "$script" --frames $((end + 2)) \
        --screenshot "$((offset - 5)):$out/start$n.png" --screenshot "$end:$out/done$n.png" >"$work/log$n" 2>&1 ||
        { echo "level $n: the player failed, see its log:"; cat "$work/log$n"; }
done

starts=(); dones=()
for n in "${levels[@]}"; do starts+=("$out/start$n.png"); dones+=("$out/done$n.png"); done
montage "${starts[@]}" -tile 4x -geometry 480x270+3+3 "$out/sheet-start.png"
montage "${dones[@]}" -tile 4x -geometry 480x270+3+3 "$out/sheet-done.png"
echo "wrote $out/sheet-start.png and $out/sheet-done.png"
