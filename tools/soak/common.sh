# Shared by soak.sh and kill.sh: finds the player and the two soak tools and
# makes the work folder. Call soak_setup NAME after the arguments are read.
soak_setup() {
    local name=$1
    player=${HAULSTEAD_PLAYER:-$repo/build/soak/app/haulstead}
    generator=${SOAK_INPUT:-$repo/build/soak/tools/soak_input}
    checker=${SOAK_CHECK:-$repo/build/soak/tools/soak_check}
    assets=${HAULSTEAD_ASSETS:-$repo/assets}
    local tool
    for tool in "$player" "$generator" "$checker"; do
        [[ -x "$tool" ]] || { echo "$name: no executable $tool (build it first)" >&2; exit 2; }
    done
    if [[ -n "${SOAK_WORK:-}" ]]; then
        work=$SOAK_WORK
        rm -rf "$work"
        mkdir -p "$work"
    else
        work=$(mktemp -d)
        trap 'rm -rf "$work"' EXIT
    fi
}
