#!/usr/bin/env bash
# Builds the game (release) and starts it; every argument goes to the game.
#   bash scripts/play.sh [--headless] [--frames N] [--language ru] ...
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc 2>/dev/null || echo 4)"

# Build from the source folder, but start the game from the caller's folder so
# relative paths in the arguments mean what the caller meant.
(
    cd "$root"
    cmake --preset release >&2
    cmake --build --preset release --parallel "$jobs" --target haulstead >&2
)
exec "$root/build/release/app/haulstead" "$@"
