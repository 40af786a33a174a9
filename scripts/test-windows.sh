#!/usr/bin/env bash
# The core on Windows: builds the core, the stand-in game tool and their tests
# for 64-bit Windows with mingw-w64 in out/windows and runs them under Wine.
# Before that, a whole build is run from the Linux core (out/windows-host)
# with the Windows build of the stand-in tool, which the core starts through
# Wine. Installs what is missing, from Debian's packages.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh \
    cmake g++ make libgtest-dev \
    googletest g++-mingw-w64-x86-64-posix wine wine64

# A Wine of our own, kept out of the user's ~/.wine, quiet, and without the
# .NET and HTML engines it would offer to download on its first start.
export WINEPREFIX="$PWD/out/windows/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
# One Wine server for the whole run, so that each test does not start its own
# (seconds each); stopped at the end, with everything it still runs.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wine wineboot --init >/dev/null 2>&1

windows=out/windows
cmake -S . -B "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_CORE_ONLY=ON \
    -DTAVRIN_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$windows" -j"$(nproc)"

host=out/windows-host
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_CORE_ONLY=ON >/dev/null
cmake --build "$host" --target tavrin_core_tests -j"$(nproc)"
echo "test-windows: the Windows game tool started from the Linux core through Wine"
TAVRIN_WINDOWS_UCC="$PWD/$windows/tools/ucc/ucc.exe" \
    ctest --test-dir "$host" -R 'WineBuild|WindowsToolLaunch|NotAWindowsProgram' \
    --output-on-failure

echo "test-windows: the core and the stand-in tool on Windows, under Wine"
# Now and then Wine fails to start a test program at all (it ends at once,
# having printed nothing); such a test gets one more run. A test that fails
# twice fails the script.
ctest --test-dir "$windows" -j"$(nproc)" --output-on-failure --repeat until-pass:2
