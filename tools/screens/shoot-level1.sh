#!/usr/bin/env bash
# Screenshots of level 1 in a real window under Xvfb, from a fresh data folder:
# at start, paused, completed, and the editor's settings window.
#   bash tools/screens/shoot-level1.sh OUT_DIR [LANGUAGE] [PLAYER]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:?output folder}"
lang="${2:-en}"
player="${3:-$here/../../build/release/app/haulstead}"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s '-screen 0 1280x720x24' "$player" --window 1280x720 --frames 1000 \
    --fixed-delta 0.0166667 --language "$lang" --data-dir "$data" --input "$here/level1-tour.input" \
    --screenshot "100:$out/level_$lang.png" --screenshot "150:$out/paused_$lang.png" \
    --screenshot "700:$out/completed_$lang.png" --screenshot "960:$out/settings_$lang.png"
