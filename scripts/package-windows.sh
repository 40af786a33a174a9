#!/usr/bin/env bash
# The Windows zip for users: builds tavrin.exe (and tavrin-cli.exe) for 64-bit Windows (in
# out/windows, against the Windows build kit, TAVRIN_WINDOWS_KIT, by default
# ../shared/windows-sdk beside the repository) and packs it with everything
# it needs to start into out/windows/tavrin-windows.zip, to be unzipped into
# the game's root folder. Installs what is missing, from Debian's packages.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh cmake make qt6-base-dev qt6-translations-l10n \
    g++-mingw-w64-x86-64-posix libjpeg62-turbo libsndfile1 libsoxr0 wine wine64 zip

# The same commit gives the same zip: no time in the programs' resources
# (which a build folder reused from an earlier commit would keep), the
# headers of the files strip writes dated at the last commit (strip takes
# SOURCE_DATE_EPOCH for the link time), every member too, in a fixed order.
export TZ=UTC QT_RCC_SOURCE_DATE_OVERRIDE=0
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

source scripts/windows-build.sh
windows_build package-windows
cmake --build "$windows" --target tavrin tavrin-cli -j"$(nproc)"

# The program and what the build laid beside it (tavrin.runtime.txt), in a
# fresh folder, without the debugging information a user has no use for.
stage=$windows/zip
rm -rf "$stage" "$windows/tavrin-windows.zip"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/tavrin.exe" "$windows/tavrin.exe"
while IFS= read -r file; do
    [[ -n $file ]] || continue
    mkdir -p "$stage/$(dirname "$file")"
    if [[ $file == *.dll ]]; then
        x86_64-w64-mingw32-strip --strip-debug -o "$stage/$file" "$windows/$file"
    else
        cp "$windows/$file" "$stage/$file"
    fi
done <"$windows/tavrin.runtime.txt"
# The command line beside it, a console program for servers and scripts; the
# DLLs it needs are the wizard's, any other laid beside it likewise.
x86_64-w64-mingw32-strip -o "$stage/tavrin-cli.exe" "$windows/cli/tavrin-cli.exe"
while IFS= read -r file; do
    [[ -n $file && ! -e $stage/$file ]] || continue
    mkdir -p "$stage/$(dirname "$file")"
    cp "$windows/cli/$file" "$stage/$file"
done <"$windows/cli/tavrin-cli.runtime.txt"
# The licences: ours, and those of everything that goes with it, with a list in
# Spanish that says which is which and where each one's source is. Debian's
# copyright files are those of the same sources the kit was built from.
licenses=$stage/licencias
mkdir -p "$licenses"
copy_license() {
    if [[ ! -f $1 ]]; then
        echo "package-windows: the licence $1 is missing" >&2
        exit 1
    fi
    # With the system's line ends, for the simplest of text editors.
    sed 's/\r*$/\r/' "$1" >"$2"
}
# What to unzip where, what each file is and how to remove it, and the list
# of licences, which says where this very version's source is: both with the
# version and the system's line ends, the title underlined to its length.
version=$(sed -n 's/^project(tavrin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || { echo "package-windows: no version in CMakeLists.txt" >&2; exit 1; }
windows_text() {
    local title
    title=$(sed -n "1s/@VERSION@/$version/p" "$1")
    sed "s/@VERSION@/$version/g; 2s/^=*\$/${title//?/=}/; s/\r*\$/\r/" "$1" >"$2"
}
windows_text resources/windows/LEEME.txt "$stage/LEEME.txt"
windows_text resources/windows/LICENCIAS.txt "$stage/LICENCIAS.txt"
copy_license LICENSE "$licenses/tavrin-GPL-3.0.txt"
copy_license /usr/share/common-licenses/GPL-3 "$licenses/GPL-3.0.txt"
copy_license /usr/share/common-licenses/LGPL-3 "$licenses/LGPL-3.0.txt"
copy_license /usr/share/doc/libqt6core6/copyright "$licenses/Qt.txt"
copy_license /usr/share/doc/libjpeg62-turbo/copyright "$licenses/libjpeg-turbo.txt"
copy_license "$kit/libimagequant/COPYRIGHT" "$licenses/libimagequant.txt"
copy_license "$kit/libsndfile/COPYING" "$licenses/LGPL-2.1.txt"
copy_license /usr/share/doc/libsndfile1/copyright "$licenses/libsndfile.txt"
copy_license /usr/share/doc/libsoxr0/copyright "$licenses/libsoxr.txt"
copy_license /usr/share/doc/gcc-mingw-w64-base/copyright "$licenses/gcc-mingw-w64.txt"
copy_license /usr/share/doc/mingw-w64-common/copyright "$licenses/mingw-w64.txt"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && find . -type f | LC_ALL=C sort | zip -q -X -@ ../tavrin-windows.zip)
echo "package-windows: $windows/tavrin-windows.zip"
