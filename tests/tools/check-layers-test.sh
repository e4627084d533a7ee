#!/usr/bin/env bash
# The layer check against small planted trees: each case writes a few files,
# runs the checker and expects its exit status (and, on failure, the
# offending file:line in its message).
#   bash tests/tools/check-layers-test.sh tools/check-layers.sh
set -uo pipefail

checker="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failed=0
# case NAME EXPECTED-STATUS EXPECTED-TEXT FILE=CONTENT...
case_() {
    local name="$1" expected="$2" text="$3"
    shift 3
    local tree="$work/$name"
    mkdir -p "$tree"
    local spec
    for spec in "$@"; do
        local file="${spec%%=*}" content="${spec#*=}"
        mkdir -p "$tree/$(dirname "$file")"
        printf '%b\n' "$content" >"$tree/$file"
    done
    local out status
    out="$(bash "$checker" "$tree" 2>&1)"
    status=$?
    if [[ "$status" != "$expected" ]]; then
        echo "FAIL $name: exit $status, expected $expected"$'\n'"$out"
        failed=1
    elif [[ -n "$text" && "$out" != *"$text"* ]]; then
        echo "FAIL $name: output lacks '$text'"$'\n'"$out"
        failed=1
    else
        echo "ok   $name"
    fi
}

good='#include "engine/core/Object.hpp"\n#include <vector>'
case_ clean_tree 0 "" \
    "engine/core/Object.hpp=#pragma once" \
    "engine/ui/Image.cpp=#include \"engine/render/Sprite.hpp\"\n$good" \
    "engine/EngineComponents.cpp=#include \"engine/ui/UIComponents.hpp\"" \
    "framework/UI/UIModule.cpp=$good" \
    "game/Bootstrap.cpp=#include \"framework/UI/UIModule.hpp\"\n$good" \
    "app/Player.cpp=#include \"game/Bootstrap.hpp\""
case_ engine_reaching_up_a_layer 1 "engine/core/Log.cpp:2:" \
    "engine/core/Log.cpp=#include \"engine/core/Log.hpp\"\n#include \"framework/Common/Singleton.hpp\""
case_ framework_reaching_into_game 1 "framework/UI/UIModule.cpp:1:" \
    "framework/UI/UIModule.cpp=#include \"game/Constants.hpp\""
case_ game_reaching_into_app 1 "game/Bootstrap.cpp:1:" \
    "game/Bootstrap.cpp=#include \"app/Player.hpp\""
case_ core_reaching_up_the_engine 1 "engine/core/Runtime.cpp:3:" \
    "engine/core/Runtime.cpp=$good\n#include \"engine/ui/UISystem.hpp\""
case_ assets_reaching_into_ui 1 "engine/assets/ComponentRegistry.cpp:1:" \
    "engine/assets/ComponentRegistry.cpp=#include \"engine/ui/UIComponents.hpp\""
case_ peers_including_each_other 1 "are peers" \
    "engine/render/SpriteRenderer.cpp=#include \"engine/physics/Physics.hpp\""
case_ folder_including_the_engine_top 1 "engine/ui/UISystem.cpp:1:" \
    "engine/ui/UISystem.cpp=#include \"engine/EngineComponents.hpp\""
case_ folder_outside_the_order 1 "engine/network has no place" \
    "engine/network/Socket.cpp=#include \"engine/core/Log.hpp\""
case_ angle_brackets_count_too 1 "engine/io/Files.cpp:1:" \
    "engine/io/Files.cpp=#include <engine/assets/JSON.hpp>"
case_ commented_include_is_ignored 0 "" \
    "engine/core/Log.cpp=// #include \"engine/ui/UISystem.hpp\"\n/* #include \"game/Constants.hpp\" */"
case_ allowed_exception_passes 0 "" \
    "engine/render/SpriteRenderer.cpp=#include \"engine/physics/Physics.hpp\"" \
    "tools/check-layers.allow=# why\nengine/render/SpriteRenderer.cpp engine/physics/Physics.hpp # render pose"
case_ allowed_exception_is_exact 1 "engine/render/Camera.cpp:1:" \
    "engine/render/Camera.cpp=#include \"engine/physics/Physics.hpp\"" \
    "tools/check-layers.allow=engine/render/SpriteRenderer.cpp engine/physics/Physics.hpp"
case_ stale_allow_entry_is_reported 0 "no longer needed" \
    "engine/render/SpriteRenderer.cpp=$good" \
    "tools/check-layers.allow=engine/render/SpriteRenderer.cpp engine/physics/Physics.hpp"
case_ every_offence_is_listed 1 "2 include(s)" \
    "engine/core/A.cpp=#include \"engine/io/Files.hpp\"" \
    "engine/core/B.cpp=#include \"engine/sdk/Sdk.hpp\""
exit "$failed"
