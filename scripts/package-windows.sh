#!/usr/bin/env bash
# The Windows zip for users: builds tavrin.exe for 64-bit Windows (in
# out/windows, against the Windows build kit, TAVRIN_WINDOWS_KIT, by default
# ../shared/windows-sdk beside the repository) and packs it with everything
# it needs to start into out/windows/tavrin-windows.zip, to be unzipped into
# the game's root folder. Installs what is missing, from Debian's packages.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh cmake make qt6-base-dev qt6-translations-l10n g++-mingw-w64-x86-64-posix wine wine64 zip

source scripts/windows-build.sh
windows_build package-windows
cmake --build "$windows" --target tavrin -j"$(nproc)"

# The program and what the build laid beside it (tavrin.runtime.txt), in a
# fresh folder, without the debugging information a user has no use for.
stage=$windows/zip
rm -rf "$stage" "$windows/tavrin-windows.zip"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/tavrin.exe" "$windows/tavrin.exe"
while IFS= read -r file; do
    [[ -n $file ]] || continue
    mkdir -p "$stage/$(dirname "$file")"
    x86_64-w64-mingw32-strip --strip-debug -o "$stage/$file" "$windows/$file"
done <"$windows/tavrin.runtime.txt"
# Qt's own words (the boxes' buttons, the dialogs' labels) in Spanish, as on
# Linux: the kit has no translations, Debian's are the same Qt's.
spanish=/usr/share/qt6/translations/qtbase_es.qm
if [[ ! -f $spanish ]]; then
    echo "package-windows: $spanish is missing (qt6-translations-l10n)" >&2
    exit 1
fi
mkdir -p "$stage/translations"
cp "$spanish" "$stage/translations/"
(cd "$stage" && zip -q -r -X ../tavrin-windows.zip .)
echo "package-windows: $windows/tavrin-windows.zip"
