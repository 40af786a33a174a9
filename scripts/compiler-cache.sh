# shellcheck shell=bash
# Sourced by the scripts that configure a build: its compilers run through
# ccache (scripts/setup.sh installs it), whose cache is kept outside the
# clone, in /var/cache/tavrin/ccache when run as root (CI) and in ccache's own
# folder in the home otherwise, so that a fresh clone compiles only what
# changed since the last build of the same folder. CMake takes the launcher
# from the environment when it first configures a build folder; one
# configured before keeps what it had. ccache gives back the compiler's own
# output for the same command line and sources, so the release stays the same
# bytes (scripts/check-reproducible.sh).
if command -v ccache >/dev/null 2>&1; then
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    if [[ -z ${CCACHE_DIR:-} && $(id -u) -eq 0 ]]; then
        export CCACHE_DIR=/var/cache/tavrin/ccache
    fi
fi
