#!/usr/bin/env bash
# The wizard on Windows: builds the whole program, the stand-in game tool and
# all their tests for 64-bit Windows with mingw-w64 in out/windows, against
# the Windows build kit (Qt, libjpeg; TAVRIN_WINDOWS_KIT, by default
# ../shared/windows-sdk beside the repository), and runs them under Wine: the
# core's and the tool's tests, the window tests on Qt's offscreen platform,
# and a whole run of tavrin.exe on a virtual screen (Xvfb) with the system's
# windows, whose screenshots land in out/windows/screenshots. Before that, a
# whole build is run from the Linux core (out/default, as scripts/test.sh
# builds it) with the Windows build of the stand-in tool, which the core
# starts through Wine. Installs
# what is missing, from Debian's packages.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh \
    cmake g++ make libgtest-dev qt6-base-dev \
    googletest g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth imagemagick zip unzip \
    qt6-translations-l10n

source scripts/windows-build.sh
windows_build test-windows

# A screen of our own for the programs Wine starts, ended by its id.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$windows/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -s $windows/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$windows/display")"

# A Wine of our own, kept out of the user's ~/.wine, quiet, and without the
# .NET and HTML engines it would offer to download on its first start.
export WINEPREFIX="$PWD/$windows/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
# One Wine server for the whole run, so that each test does not start its own
# (seconds each); stopped at the end, with everything it still runs.
wineserver -p
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
wine wineboot --init >/dev/null 2>&1
# Wine draws the windows' frames and captions itself, as Windows does: the
# virtual screen has no window manager to draw them.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

cmake --build "$windows" -j"$(nproc)"

# The Linux core's tests as scripts/test.sh built them (out/default), and
# their reports apart from that run's.
host=out/default
scripts/build.sh default tavrin_core_tests
echo "test-windows: the Windows game tool started from the Linux core through Wine"
host_reports=$windows/host-reports
rm -rf "$host_reports"
mkdir -p "$host_reports/test-reports"
touch "$host_reports/started"
TAVRIN_WINDOWS_UCC="$PWD/$windows/tools/ucc/ucc.exe" \
    ctest --test-dir "$host" -R 'WineBuild|WindowsToolLaunch|NotAWindowsProgram' \
    --output-on-failure
find "$host/test-reports" -name '*.xml' -newer "$host_reports/started" \
    -exec cp {} "$host_reports/test-reports/" \;
scripts/test-report.sh "$host_reports"

echo "test-windows: the core, the stand-in tool and the windows on Windows, under Wine"
# Now and then Wine fails to start a test program at all (it ends at once,
# having printed nothing); such a test gets one more run. A test that fails
# twice fails the script. The whole run of the program has the screen to
# itself.
rm -f "$windows"/test-reports/*.xml
ctest --test-dir "$windows" -j"$(nproc)" --output-on-failure --repeat until-pass:2 -LE screen
scripts/test-report.sh "$windows"
echo "test-windows: a whole run of tavrin.exe on the system's windows"
rm -rf "$windows/screenshots"
rm -f "$windows"/test-reports/*.xml
TAVRIN_SCREENSHOTS="Z:$PWD/$windows/screenshots" \
    ctest --test-dir "$windows" --output-on-failure --repeat until-pass:2 -L screen
scripts/test-report.sh "$windows"

echo "test-windows: the Windows zip, unzipped into a fresh Wine that has nothing else"
scripts/package-windows.sh
fresh=$PWD/$windows/zip-wine
rm -rf "$fresh"
mkdir -p "$fresh"
WINEPREFIX=$fresh wineboot --init >/dev/null 2>&1
game=$fresh/drive_c/UnrealTournament
mkdir -p "$game/System"
unzip -q "$windows/tavrin-windows.zip" -d "$game"
cp "$windows/tools/ucc/ucc.exe" "$game/System/ucc.exe"
output=$(WINEPREFIX=$fresh TAVRIN_UNZIPPED='C:\UnrealTournament' \
    TAVRIN_SCREENSHOTS="Z:$PWD/$windows/screenshots" \
    wine "$windows/tests/tavrin_windows_run_tests.exe" --gtest_filter='WindowsZip.*' 2>&1 &&
    echo "exit code 0" || echo "exit code $?")
WINEPREFIX=$fresh wineserver -k 2>/dev/null || true
echo "$output"
grep -q '^\[       OK \] WindowsZip.StartsAndShowsStepOne' <<<"$output"
echo "test-windows: the zip's programs carry their icon, version and manifest, and its LEEME.txt"
resources=$(WINEPREFIX=$fresh TAVRIN_UNZIPPED='C:\UnrealTournament' \
    wine "$windows/tests/tavrin_windows_resources_tests.exe" 2>&1 &&
    echo "exit code 0" || echo "exit code $?")
WINEPREFIX=$fresh wineserver -k 2>/dev/null || true
echo "$resources"
grep -q '^\[       OK \] WindowsZipReadme.NamesEachThingOfTheZipWithWindowsLineEnds' <<<"$resources"
grep -q '^exit code 0$' <<<"$resources"
# The zip carries its licences: ours, Qt's LGPL and every library's.
listing=$(unzip -Z1 "$windows/tavrin-windows.zip")
for licence in LEEME.txt LICENCIAS.txt licencias/tavrin-GPL-3.0.txt licencias/GPL-3.0.txt \
    licencias/LGPL-3.0.txt licencias/Qt.txt licencias/libjpeg-turbo.txt \
    licencias/libimagequant.txt licencias/LGPL-2.1.txt licencias/libsndfile.txt \
    licencias/libsoxr.txt licencias/gcc-mingw-w64.txt licencias/mingw-w64.txt; do
    if ! grep -qx "$licence" <<<"$listing"; then
        echo "test-windows: the zip has no $licence" >&2
        exit 1
    fi
done
grep -q '^exit code 0$' <<<"$output"

echo "test-windows: tavrin-cli.exe from the zip builds in a console and gives the configuration back"
printf '[Editor.EditorEngine]\r\nEditPackages=Core\r\nEditPackages=UTBrowser\r\n' \
    >"$windows/cli-configuration.ini"
cp "$windows/cli-configuration.ini" "$game/System/UnrealTournament.ini"
rm -f "$game/System/clilogo.u"
media="Z:$(tr / '\\' <<<"$PWD/tests/data/media")"
# The picture from a folder with an eñe in its name, and the size given with
# the option's own eñe: the command line reaches the program in UTF-8, as its
# manifest asks, or neither would be found.
mkdir -p "$fresh/drive_c/Imágenes de España"
cp tests/data/media/imagemagick-256-colours-64.pcx "$fresh/drive_c/Imágenes de España/logo.pcx"
lines=$(WINEPREFIX=$fresh wine "$game/tavrin-cli.exe" --juego 'C:\UnrealTournament' \
    --nombre clilogo --imagen 'C:\Imágenes de España\logo.pcx' --tamaño 64 \
    --sonido "$media\sox-mono-8-bit-22050.wav" 2>"$windows/cli-errors.txt" | tr -d '\r')
WINEPREFIX=$fresh wineserver -k 2>/dev/null || true
if [[ $lines != $'ServerPackages=clilogo\nServerActors=clilogo.SplashNotify' ]] ||
    [[ ! -f $game/System/clilogo.u ]] ||
    ! cmp -s "$windows/cli-configuration.ini" "$game/System/UnrealTournament.ini"; then
    cat "$windows/cli-errors.txt" >&2
    echo "test-windows: tavrin-cli.exe did not build clilogo.u as it should" >&2
    exit 1
fi

for shot in "$windows"/screenshots/*.bmp; do
    convert "$shot" "${shot%.bmp}.png" && rm "$shot"
done
