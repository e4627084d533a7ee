#!/usr/bin/env bash
# Installs the Debian packages needed to build, play and test the game.
# Safe to run again: when everything is present it only checks and exits.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config git
    clang clang-format-14
    libgtest-dev libgmock-dev libbenchmark-dev
    libbox2d-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    nlohmann-json3-dev
    fonts-dejavu-core
)
# Sanitizer and fuzzing runtimes for clang; the default build uses g++, so a
# release without this package is not a reason to stop.
OPTIONAL_PACKAGES=(libclang-rt-14-dev)

installed() {
    [[ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)" == "installed" ]]
}
known() {
    apt-cache show "$1" >/dev/null 2>&1
}

missing=()
for package in "${PACKAGES[@]}"; do
    installed "$package" || missing+=("$package")
done
missing_optional=()
for package in "${OPTIONAL_PACKAGES[@]}"; do
    installed "$package" || missing_optional+=("$package")
done
# An optional package this release does not have is not worth an update each run.
if [[ ${#missing[@]} -eq 0 ]]; then
    wanted=()
    for package in "${missing_optional[@]}"; do
        if known "$package"; then wanted+=("$package"); fi
    done
    missing_optional=("${wanted[@]}")
    if [[ ${#missing_optional[@]} -eq 0 ]]; then
        exit 0
    fi
fi

if ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps: apt-get not found; install these packages by hand: ${missing[*]} ${missing_optional[*]}" >&2
    exit 1
fi

as_root=()
if [[ "$(id -u)" -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps: need root (or sudo) to install: ${missing[*]} ${missing_optional[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi

apt() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q \
        -o DPkg::Lock::Timeout=300 \
        -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold \
        "$@" </dev/null
}

echo "install-deps: installing ${missing[*]} ${missing_optional[*]}" >&2
apt update

to_install=("${missing[@]}")
for package in "${missing_optional[@]}"; do
    if known "$package"; then
        to_install+=("$package")
    else
        echo "install-deps: $package is not available here; skipping it" >&2
    fi
done
if [[ ${#to_install[@]} -gt 0 ]]; then
    apt install --no-install-recommends "${to_install[@]}"
fi
