#!/usr/bin/env bash
# Long headless play with seeded random input: no crash, no sanitizer
# report, no error line outside allowed-errors.txt, stored files whole, and
# the maximum resident memory after 3 minutes within 5 % of the one at the
# end.
#
#   tools/soak/soak.sh SEED MINUTES
#
# The runs are deterministic (--headless --fixed-delta), so the memory at 3
# minutes is measured by a second run of the same script stopped there.
# The memory is judged on runs of 10 minutes or more without sanitizers
# (a short run is still warming up; sanitizers keep freed memory).
#
# Environment: HAULSTEAD_PLAYER, SOAK_INPUT, SOAK_CHECK (default: the
# build/soak tree), HAULSTEAD_ASSETS, SOAK_WORK (kept folder for the files
# of the run; default a temporary one), SOAK_CHEATS=0 to play without the
# cheats window, SOAK_RSS=1/0 to force the memory judgement on or off,
# SOAK_EARLY_MINUTES (3), SOAK_RSS_PERCENT (5), SOAK_SHOT_EVERY (frames
# between screenshots, 300; 0 for none), SOAK_TIMEOUT (seconds per run).
set -u

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
seed=${1:-}
minutes=${2:-}
if ! [[ "$seed" =~ ^[0-9]+$ && "$minutes" =~ ^[0-9]+$ ]] || ((minutes < 1)); then
    echo "usage: $0 SEED MINUTES" >&2
    exit 2
fi
# shellcheck source=common.sh
source "$here/common.sh"
soak_setup soak

sanitized=0
if ldd "$player" 2>/dev/null | grep -q 'libasan\|libubsan\|libtsan'; then sanitized=1; fi
judge_rss=${SOAK_RSS:-auto}
if [[ "$judge_rss" == auto ]]; then
    judge_rss=0
    ((minutes >= 10 && !sanitized)) && judge_rss=1
fi
early_minutes=${SOAK_EARLY_MINUTES:-3}
percent=${SOAK_RSS_PERCENT:-5}
frames=$((minutes * 3600))
cheats=()
[[ "${SOAK_CHEATS:-1}" != 0 ]] && cheats=(--cheats)

"$generator" --seed "$seed" --minutes "$minutes" --out "$work/input.txt" || exit 1

# run NAME FRAMES: one headless run over a fresh data folder; sets
# run_code, run_rss_kb (maximum resident set), run_seconds, run_frames.
run() {
    local name=$1 count=$2
    rm -rf "$work/$name.data"
    local start end pid hwm=0 now target="" wrap=()
    # GNU time reports the child's exact maximum (getrusage); without it the
    # high-water mark in /proc is sampled while the player runs.
    [[ -x /usr/bin/time ]] && wrap=(/usr/bin/time -f %M -o "$work/$name.rss")
    rm -f "$work/$name.rss"
    # Headless frames draw nothing; a screenshot now and then draws a whole
    # frame (sprites, texts, the UI) so the renderer's caches are soaked too.
    local shots=() every=${SOAK_SHOT_EVERY:-300} f
    if ((every > 0)); then
        for ((f = every - 1; f <= count; f += every)); do
            shots+=(--screenshot "$f:$work/$name-shot.png")
        done
    fi
    start=$(date +%s.%N)
    "${wrap[@]}" "$player" --headless --fixed-delta 0.0166666667 --frames "$count" --stats --language en \
        --assets "$assets" --data-dir "$work/$name.data" --input "$work/input.txt" \
        --log-file "$work/$name.log" "${cheats[@]}" "${shots[@]}" >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    ((${#wrap[@]})) || target=$pid
    local limit=$((SECONDS + ${SOAK_TIMEOUT:-$((600 + minutes * 240))}))
    run_hung=0
    while kill -0 "$pid" 2>/dev/null; do
        [[ -z "$target" ]] && target=$(pgrep -P "$pid" | head -n 1)
        if [[ -n "$target" ]]; then
            now=$(awk '/^VmHWM:/ {print $2}' "/proc/$target/status" 2>/dev/null)
            [[ -n "$now" ]] && ((now > hwm)) && hwm=$now
        fi
        if ((SECONDS > limit)) && [[ -n "$target" ]]; then
            run_hung=1
            kill -KILL "$target"
        fi
        sleep 0.2
    done
    wait "$pid"
    run_code=$?
    end=$(date +%s.%N)
    run_seconds=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.1f", b - a}')
    run_rss_kb=$hwm
    if [[ -s "$work/$name.rss" ]]; then
        now=$(tail -n 1 "$work/$name.rss")
        [[ "$now" =~ ^[0-9]+$ ]] && run_rss_kb=$now
        # GNU time reports a killed or failing child on the line before.
        [[ "$(head -n 1 "$work/$name.rss")" == Command* ]] && run_code=$(grep -o '[0-9]*$' <<<"$(head -n 1 "$work/$name.rss")")
    fi
    run_frames=$(sed -n 's/^haulstead: frames \([0-9]*\),.*/\1/p' "$work/$name.out")
}

failures=()
fail() { failures+=("$1"); }

# check NAME: the verdict on one run's exit, stderr, log and data folder.
check() {
    local name=$1
    if ((run_hung)); then
        fail "$name: still running after the time limit (hang?), killed"
    elif ((run_code != 0)); then
        fail "$name: exit code $run_code: $(grep -m 1 -v '^[A-Z][A-Za-z]*: ' "$work/$name.err")"
    fi
    if grep -q 'Sanitizer\|runtime error:' "$work/$name.err"; then
        fail "$name: sanitizer report:"
        grep -m 5 'Sanitizer\|runtime error:\|#[0-9] ' "$work/$name.err" | sed 's/^/    /' >&2
    fi
    local unexpected
    unexpected=$(grep '^Error: ' "$work/$name.log" | grep -v -E -f <(grep -v '^#' "$here/allowed-errors.txt" | grep .) || true)
    if [[ -n "$unexpected" ]]; then
        fail "$name: $(grep -c . <<<"$unexpected") unexpected error lines, first: $(head -n 1 <<<"$unexpected")"
    fi
    [[ "$run_frames" == "$2" ]] || fail "$name: ran ${run_frames:-no} frames, not $2"
    if ! "$checker" "$work/$name.data" >"$work/$name.check"; then
        fail "$name: $(grep -m 1 TORN "$work/$name.check")"
    fi
}

early_rss=""
if ((judge_rss)); then
    early_frames=$((early_minutes * 3600))
    run early "$early_frames"
    check early "$early_frames"
    early_rss=$run_rss_kb
    echo "soak: first $early_minutes minutes: $run_frames frames in ${run_seconds} s, max RSS $early_rss kB"
fi
run full "$frames"
check full "$frames"
echo "soak: $minutes minutes: ${run_frames:-0} frames in ${run_seconds} s, max RSS $run_rss_kb kB"
echo "soak: $(sed -n 's/^haulstead: //p' "$work/full.out")"
echo "soak: log: $(grep -c '^Error: ' "$work/full.log") error lines ($(grep '^Error: ' "$work/full.log" | sort -u | wc -l) distinct), $(grep -c '^Warning: ' "$work/full.log") warnings; events$(sed -n 's/^{"name":"\([a-z_]*\)".*/\1/p' "$work/full.data/analytics.jsonl" 2>/dev/null | sort | uniq -c | awk '{printf " %s %s", $2, $1}')"
if ((judge_rss)) && [[ -n "$early_rss" ]]; then
    if ((early_rss <= 0 || run_rss_kb <= 0)); then
        fail "no memory figures"
    else
        growth=$(awk -v a="$early_rss" -v b="$run_rss_kb" 'BEGIN {printf "%.2f", (b - a) * 100 / a}')
        echo "soak: max RSS after $early_minutes minutes $early_rss kB, after $minutes minutes $run_rss_kb kB: ${growth} %"
        awk -v g="$growth" -v p="$percent" 'BEGIN {exit !(g > p || g < -p)}' &&
            fail "max RSS grew ${growth} % (limit ${percent} %)"
    fi
fi

if ((${#failures[@]})); then
    for f in "${failures[@]}"; do echo "soak: FAIL $f"; done
    echo "soak: FAIL (seed $seed, $minutes minutes; files in $work)"
    [[ -z "${SOAK_WORK:-}" ]] && trap - EXIT
    exit 1
fi
echo "soak: PASS (seed $seed, $minutes minutes)"
