#!/usr/bin/env bash
# Builds everything and runs every test suite.
#   bash scripts/test.sh [--preset NAME] [extra ctest arguments...]
# The preset is "ci" when CI=true, else "release".
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ "${CI:-}" == "true" ]]; then preset=ci; else preset=release; fi

ctest_args=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --preset) [[ $# -ge 2 ]] || { echo "test.sh: --preset needs a name" >&2; exit 2; }
                  preset="$2"; shift 2 ;;
        --preset=*) preset="${1#--preset=}"; shift ;;
        -h|--help) sed -n '2,4p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) ctest_args+=("$1"); shift ;;
    esac
done

bash "$root/scripts/install-deps.sh"
jobs="$(nproc 2>/dev/null || echo 4)"

cd "$root"
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$jobs"
ctest --preset "$preset" --parallel "$jobs" "${ctest_args[@]}"
