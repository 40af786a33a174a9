#!/usr/bin/env bash
# Installs what tavrin needs to build, test and run, from Debian's packages.
# Installs only what is missing, so a prepared machine goes straight through.
set -euo pipefail

packages=(
    cmake g++ make pkgconf
    qt6-base-dev qt6-translations-l10n libgl-dev
    libjpeg-dev libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dseg fonts-dejavu-core fonts-liberation
    clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi
