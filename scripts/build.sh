#!/usr/bin/env bash
# Configures and builds with a CMake preset (default: "default"); further
# arguments name the targets to build (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
# The presets' builds are for testing, never released: their paths may be
# written relative to the clone, so that a clone in another folder finds what
# this one compiled (scripts/package-linux.sh keeps its exact paths).
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
preset=${1:-default}
shift || true
targets=()
if (($# > 0)); then targets=(--target "$@"); fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)" "${targets[@]}"
