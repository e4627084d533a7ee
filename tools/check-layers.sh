#!/usr/bin/env bash
# Fails on an #include that runs back up the layer order.
#   bash tools/check-layers.sh [ROOT]     (ROOT defaults to the repository)
#
# Layers, lowest first: engine, framework, game, app. A file may include its
# own layer and the ones below it.
#
# Inside engine/ the folders are ordered too (ENGINE_ORDER, lowest first).
# Folders on one line are peers: neither includes the other. A folder may
# include itself and the lines above it. Files at the top of engine/ (the
# component registration) stand above every folder, and no folder includes
# them. A new engine folder has to be given its place here.
#
# Known exceptions, each with its reason, are in tools/check-layers.allow as
# "FILE INCLUDED-PATH # why"; an entry that no longer matches is reported so it
# can be deleted, but does not fail the check.
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
allow_file="$root/tools/check-layers.allow"

LAYERS=(engine framework game app)
ENGINE_ORDER=(
    "core"                            # objects, scenes, the frame, maths, log, paths
    "io"                              # files, preferences
    "assets"                          # asset files, JSON reading, field tables, registry
    "audio input physics render"      # services over SDL and Box2D, each alone
    "tween"                           # animates what render (and ui) draw
    "ui"                              # the UI toolkit: reads input, draws with render, tweens
    "diagnostics platform sdk"        # the SDL platform, SDK stand-ins, probes
)

declare -A layer_rank=() engine_tier=()
for i in "${!LAYERS[@]}"; do layer_rank[${LAYERS[$i]}]=$i; done
for i in "${!ENGINE_ORDER[@]}"; do
    for folder in ${ENGINE_ORDER[$i]}; do engine_tier[$folder]=$i; done
done

declare -A allowed=() allow_used=()
if [[ -f "$allow_file" ]]; then
    while read -r file included _; do
        [[ -z "${file:-}" || "$file" == \#* ]] && continue
        allowed["$file $included"]=1
    done <"$allow_file"
fi

# The engine folder a path lies in: its second part, or "" for a file at the
# top of engine/.
engine_folder() {
    local rest="${1#engine/}"
    if [[ "$rest" == */* ]]; then echo "${rest%%/*}"; else echo ""; fi
}

order_text() {
    local i
    for i in "${!ENGINE_ORDER[@]}"; do echo "    $i: ${ENGINE_ORDER[$i]}"; done
}

failures=0
report() {  # file line included why
    local key="$1 $3"
    if [[ -n "${allowed[$key]:-}" ]]; then
        allow_used[$key]=1
        return
    fi
    echo "$1:$2: includes \"$3\": $4" >&2
    failures=$((failures + 1))
}

check() {  # file line included
    local file="$1" line="$2" included="$3"
    local from="${file%%/*}" to="${included%%/*}"
    [[ -n "${layer_rank[$to]:-}" && -n "${layer_rank[$from]:-}" ]] || return 0
    if ((layer_rank[$to] > layer_rank[$from])); then
        report "$file" "$line" "$included" "$from may not include $to (layers: ${LAYERS[*]}, lowest first)"
        return
    fi
    [[ "$from" == engine && "$to" == engine ]] || return 0

    local a b
    a="$(engine_folder "$file")"
    b="$(engine_folder "$included")"
    [[ "$a" == "$b" || -z "$a" ]] && return 0
    if [[ -z "${engine_tier[$a]:-}" ]]; then
        report "$file" "$line" "$included" "engine/$a has no place in the engine's folder order (tools/check-layers.sh)"
        return
    fi
    if [[ -z "$b" ]]; then
        report "$file" "$line" "$included" "the files at the top of engine/ stand above every folder"
        return
    fi
    if [[ -z "${engine_tier[$b]:-}" ]]; then
        report "$file" "$line" "$included" "engine/$b has no place in the engine's folder order (tools/check-layers.sh)"
        return
    fi
    if ((engine_tier[$b] > engine_tier[$a])); then
        report "$file" "$line" "$included" "engine/$a may not include engine/$b, which stands above it"
    elif ((engine_tier[$b] == engine_tier[$a])); then
        report "$file" "$line" "$included" "engine/$a and engine/$b are peers and include neither the other"
    fi
}

cd "$root"
dirs=()
for layer in "${LAYERS[@]}"; do [[ -d "$layer" ]] && dirs+=("$layer"); done
((${#dirs[@]})) || { echo "check-layers: no layer folders under $root" >&2; exit 2; }

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"]'
while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    text="${rest#*:}"
    [[ "$text" =~ $include_re ]] || continue
    check "$file" "$line" "${BASH_REMATCH[1]}"
done < <(grep -rnE --include='*.cpp' --include='*.hpp' --include='*.h' --include='*.inl' \
             '^[[:space:]]*#[[:space:]]*include' "${dirs[@]}" | sort)

for key in "${!allowed[@]}"; do
    [[ -n "${allow_used[$key]:-}" ]] || echo "check-layers: allow-list entry no longer needed: $key" >&2
done

if ((failures)); then
    echo "check-layers: $failures include(s) against the layer order. The engine's folders, lowest first:" >&2
    order_text >&2
    exit 1
fi
echo "check-layers: every include follows the layer order"
