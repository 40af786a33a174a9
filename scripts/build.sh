#!/usr/bin/env bash
# Configures and builds with a CMake preset (default: "default"); further
# arguments name the targets to build (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
preset=${1:-default}
shift || true
targets=()
if (($# > 0)); then targets=(--target "$@"); fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)" "${targets[@]}"
