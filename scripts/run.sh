#!/usr/bin/env bash
# Sets up, builds, prepares the demo game folder and starts the wizard in it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run: no display (DISPLAY and WAYLAND_DISPLAY are unset); tavrin is a desktop program: start it from a desktop session, or under a virtual one with 'xvfb-run -a scripts/run.sh'." >&2
    exit 1
fi
scripts/setup.sh
scripts/build.sh default tavrin ucc mkmedia
game=$(scripts/make-demo.sh out/default)
echo "run: starting tavrin in the demo game folder $game"
cd "$game"
exec ./tavrin
