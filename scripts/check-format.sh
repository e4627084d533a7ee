#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format, with the pinned
# clang-format (its version decides the layout, so CI and everyone use one).
#   bash scripts/check-format.sh           check every source file of the tree
#   bash scripts/check-format.sh FILE...   check only these files
#   bash scripts/check-format.sh --fix [FILE...]   rewrite them in place
# Exit status: 0 when every file is formatted, 1 when some are not (they are
# listed with their count of lines that would change), 2 when the tool is missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
clang_format="${CLANG_FORMAT:-clang-format-14}"
pinned_major=14

fix=false
files=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --fix) fix=true; shift ;;
        -h|--help) sed -n '2,8p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        --) shift; files+=("$@"); break ;;
        -*) echo "check-format: unknown option $1" >&2; exit 2 ;;
        *) files+=("$1"); shift ;;
    esac
done

if ! command -v "$clang_format" >/dev/null 2>&1; then
    echo "check-format: $clang_format not found (bash scripts/install-deps.sh installs it)" >&2
    exit 2
fi
if ! "$clang_format" --version | grep -q "version ${pinned_major}\."; then
    echo "check-format: $clang_format is not version $pinned_major: $("$clang_format" --version)" >&2
    exit 2
fi

cd "$root"
if [[ ${#files[@]} -eq 0 ]]; then
    # Tracked and new files alike; build trees and other ignored files are not sources.
    while IFS= read -r -d '' file; do
        [[ -f "$file" ]] && files+=("$file")
    done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h')
fi
if [[ ${#files[@]} -eq 0 ]]; then
    echo "check-format: no files to check" >&2
    exit 0
fi
jobs="$(nproc 2>/dev/null || echo 4)"

if $fix; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$jobs" "$clang_format" -i --style=file
    exit 0
fi

# One line per file that differs: "<changed lines> <file>".
report="$(printf '%s\0' "${files[@]}" | CLANG_FORMAT="$clang_format" xargs -0 -n 1 -P "$jobs" sh -c '
    changed=$("$CLANG_FORMAT" --style=file "$1" | diff -U0 -- "$1" - | grep -c "^-[^-]") || true
    [ "${changed:-0}" -gt 0 ] && echo "$changed $1"
    exit 0' check-format)"
if [[ -z "$report" ]]; then
    echo "check-format: ${#files[@]} files follow .clang-format"
    exit 0
fi
sort -k2 <<<"$report" | sed 's/^\([0-9]*\) \(.*\)$/\2: \1 lines differ/'
lines=$(awk '{s += $1} END {print s}' <<<"$report")
count=$(wc -l <<<"$report")
echo "check-format: $lines lines in $count of ${#files[@]} files differ from .clang-format" \
     "(bash scripts/check-format.sh --fix rewrites them)" >&2
exit 1
