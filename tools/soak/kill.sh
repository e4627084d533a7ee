#!/usr/bin/env bash
# The game killed with SIGKILL at random moments of scripted random play,
# over and over on one data folder, as a player's phone would do it. After
# each kill every stored file must be a whole value (soak_check), and the
# next launch must start without repairing anything, run and exit 0.
#
#   tools/soak/kill.sh COUNT SEED
#
# Environment: as soak.sh (HAULSTEAD_PLAYER, SOAK_INPUT, SOAK_CHECK,
# HAULSTEAD_ASSETS, SOAK_WORK), and SOAK_KILL_MS, the latest kill moment
# after the start in milliseconds (default 1500, 4000 in a sanitizer build;
# a headless minute of play takes a few tens of milliseconds, start-up
# about a hundred).
set -u

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
count=${1:-}
seed=${2:-}
if ! [[ "$count" =~ ^[0-9]+$ && "$seed" =~ ^[0-9]+$ ]] || ((count < 1)); then
    echo "usage: $0 COUNT SEED" >&2
    exit 2
fi
# shellcheck source=common.sh
source "$here/common.sh"
soak_setup kill
data=$work/data
latest_ms=${SOAK_KILL_MS:-1500}
# A sanitizer build runs a few times slower: the kills are spread wider.
if ldd "$player" 2>/dev/null | grep -q 'libasan\|libubsan\|libtsan'; then latest_ms=${SOAK_KILL_MS:-4000}; fi
RANDOM=$seed

failures=0
killed=0 finished=0 mid_write=0 changed=0 verify_frames=0 early=0
fail() {
    echo "kill: FAIL kill $1 (seed $seed): $2"
    failures=$((failures + 1))
    cp -r "$data" "$work/failed-$1" 2>/dev/null
}
fingerprint() { (cd "$data" 2>/dev/null && find . -type f ! -name '.*' ! -name analytics.jsonl -exec md5sum {} + | sort); }

start_time=$SECONDS
for ((i = 1; i <= count; ++i)); do
    script_seed=$((seed * 100000 + i))
    "$generator" --seed "$script_seed" --minutes 60 --out "$work/input.txt" >/dev/null || exit 1
    cheats=()
    ((RANDOM % 2)) && cheats=(--cheats)
    delay_ms=$((RANDOM * 32768 + RANDOM))
    # A quarter of the kills in the first 150 ms: start-up, the first load
    # and the first save take about that long.
    if ((RANDOM % 4 == 0)); then delay_ms=$((delay_ms % 150)); else delay_ms=$((delay_ms % latest_ms)); fi
    ((delay_ms < 150)) && early=$((early + 1))
    before=$(fingerprint)

    "$player" --headless --fixed-delta 0.0166666667 --language en --assets "$assets" --data-dir "$data" \
        --input "$work/input.txt" --log-file "$work/play.log" "${cheats[@]}" >/dev/null 2>"$work/play.err" &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null
    { wait "$pid"; } 2>/dev/null
    code=$?
    if ((code == 137)); then
        killed=$((killed + 1))
    else
        finished=$((finished + 1))
        ((code == 0)) || fail "$i" "the play run ended by itself with exit code $code: $(tail -n 1 "$work/play.err")"
    fi
    [[ "$(fingerprint)" != "$before" ]] && changed=$((changed + 1))

    # What the kill left behind: whole files only (a temporary of an
    # interrupted write may remain; the next launch removes it).
    "$checker" "$data" >"$work/check.txt"
    check=$?
    grep -q 'leftover temporary' "$work/check.txt" && mid_write=$((mid_write + 1))
    if ((check != 0)); then
        fail "$i" "after the kill at ${delay_ms} ms: $(grep -m 1 TORN "$work/check.txt")"
        continue
    fi

    # The next launch: starts from the stored state without a repair, plays a
    # few seconds and ends normally, leaving no temporary behind.
    "$player" --headless --frames 300 --stats --language en --assets "$assets" --data-dir "$data" \
        --log-file "$work/verify.log" >"$work/verify.out" 2>"$work/verify.err"
    code=$?
    if ((code != 0)); then
        fail "$i" "the next launch exited $code: $(tail -n 1 "$work/verify.err")"
        continue
    fi
    frames=$(sed -n 's/^haulstead: frames \([0-9]*\),.*/\1/p' "$work/verify.out")
    [[ "$frames" == 300 ]] || fail "$i" "the next launch ran ${frames:-no} frames, not 300"
    verify_frames=$((verify_frames + ${frames:-0}))
    # A removed temporary is the expected trace of a kill mid-write, not a repair.
    repaired=$(grep -E '^(Warning|Error): ' "$work/verify.log" | grep -E 'GameDataStorage|stored|repair' |
        grep -v 'unfinished temporary')
    [[ -n "$repaired" ]] && fail "$i" "the next launch repaired a value: $(head -n 1 <<<"$repaired")"
    unexpected=$(grep '^Error: ' "$work/verify.log" | grep -v -E -f <(grep -v '^#' "$here/allowed-errors.txt" | grep .))
    [[ -n "$unexpected" ]] && fail "$i" "the next launch logged: $(head -n 1 <<<"$unexpected")"
    "$checker" "$data" --no-temporaries >"$work/check.txt" ||
        fail "$i" "after the next launch: $(grep -m 1 'TORN\|leftover' "$work/check.txt")"
done

echo "kill: $count runs: $killed killed ($early in the first 150 ms), $finished ended before their kill;" \
    "$mid_write kills left a write" \
    "unfinished; $changed changed the stored data; next launches ran $verify_frames frames;" \
    "$((SECONDS - start_time)) s"
echo "kill: stored at the end: $(cd "$data/data_storage" 2>/dev/null && for f in *.data; do printf '%s=%.40s ' "${f%.data}" "$(cat "$f")"; done)"
if ((failures)); then
    echo "kill: FAIL ($failures failures, seed $seed; files in $work)"
    [[ -z "${SOAK_WORK:-}" ]] && trap - EXIT
    exit 1
fi
echo "kill: PASS (seed $seed, $count kills)"
