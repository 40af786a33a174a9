#!/usr/bin/env bash
# Prepares a demo game folder, out/demo/UnrealTournament, laid out like a Linux
# installation of the game with the community patch, with the stand-in game
# tool as the native build for this machine (System64/ucc-bin-amd64 on a
# 64-bit PC, SystemARM64/ucc-bin-arm64 on ARM64, System/ucc-bin elsewhere; no
# Wine), the wizard and sample media from an already built BUILD_DIR. Prints
# only the game root's absolute path on stdout; progress goes to stderr.
#
# Each run refreshes what this script owns (the executables, the sample media,
# Default.ini and UnrealTournament.ini beside the tool) and leaves everything
# else alone, so packages compiled in an earlier session stay in System/.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: scripts/make-demo.sh BUILD_DIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
ucc="$build/tools/ucc/ucc-bin"
mkmedia="$build/tools/mkmedia/mkmedia"
wizard="$build/tavrin"
for needed in "$ucc" "$mkmedia" "$wizard"; do
    if [[ ! -x "$needed" ]]; then
        echo "make-demo: $needed is missing; build $1 first (scripts/build.sh)." >&2
        exit 1
    fi
done

mkdir -p out/demo/UnrealTournament
root=$(cd out/demo/UnrealTournament && pwd)
echo "make-demo: preparing $root" >&2

# The native build this machine runs, in the folder the patch gives it.
case "$(uname -m)" in
x86_64) tool_folder=System64 tool_name=ucc-bin-amd64 ;;
aarch64) tool_folder=SystemARM64 tool_name=ucc-bin-arm64 ;;
*) tool_folder=System tool_name=ucc-bin ;;
esac
tools="$root/$tool_folder"

# The folders of a real installation, most of them empty here.
mkdir -p "$root"/{System,Maps,Textures,Sounds,Music,Help,Logs,Media} "$tools"

staging=$(mktemp -d "$root/.make-demo.XXXXXX")
trap 'rm -rf "$staging"' EXIT

# Copy and rename into place, so that a copy of the wizard that is still
# running is replaced instead of written over.
place() {
    local from=$1 to=$2
    cp "$from" "$staging/next"
    mv -f "$staging/next" "$to"
}

# The game's names ignore case, and the wizard itself writes
# "unrealtournament.ini" when it puts the configuration back: drop every other
# spelling of a file this script owns, or the folder would hold two of them.
drop_other_spellings() {
    local folder=$1 name=$2 found
    shopt -s nocaseglob nullglob
    # A bracket makes the word a pattern; a plain name would not be globbed.
    for found in "$folder"/["${name:0:1}"]"${name:1}"; do
        if [[ "$(basename "$found")" != "$name" ]]; then
            rm -f "$found"
        fi
    done
    shopt -u nocaseglob nullglob
}
for owned in Default.ini UnrealTournament.ini; do
    drop_other_spellings "$tools" "$owned"
done
# Earlier versions of this script put the stand-in in as the Windows tool.
shopt -s nocaseglob nullglob
rm -f "$root"/System/[u]cc.exe
shopt -u nocaseglob nullglob

# The native Linux tool writes its configuration with LF line ends, as the
# game's Linux builds do.
"$mkmedia" --lf "$staging"
place "$ucc" "$tools/$tool_name"
place "$wizard" "$root/tavrin"
place "$staging/Default.ini" "$tools/Default.ini"
# The game as installed, before its first run: the configuration is the
# shipped default.
place "$tools/Default.ini" "$tools/UnrealTournament.ini"
place "$staging/logo.pcx" "$root/Media/logo.pcx"
place "$staging/saludo.wav" "$root/Media/saludo.wav"

echo "make-demo: the game's tool is $tool_folder/$tool_name, which reads $tool_folder/UnrealTournament.ini" >&2
echo "make-demo: sample media in $root/Media (logo.pcx, saludo.wav)" >&2
echo "$root"
