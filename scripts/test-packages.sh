#!/usr/bin/env bash
# The Linux release tried where it will live, each in a fresh minimal Debian
# (mmdebstrap --variant=minbase) that holds nothing of this machine's:
#   Debian 12 and 13: `apt-get install ./tavrin_VERSION_amd64.deb` brings
#     every library; tavrin-cli builds a package from a PNG and a stereo WAV,
#     both converted, in a LinuxGSM-style ~/serverfiles game folder and gives
#     its configuration back byte for byte; the installed wizard, started with
#     no argument in that user's home on a virtual screen, shows step 1 using
#     ~/serverfiles, and with the folder moved where no one looks, says where
#     it looked and offers to choose it (the screenshots are read back with
#     OCR); `dpkg --purge` leaves no file of the package behind.
#   Debian 11, with no package added: the tarball's tavrin-cli does the same
#     build, with the stand-in game tool linked statically, since the one
#     built here needs this machine's newer C library.
#   Debian 13, from the source tarball: the README's test command
#     (scripts/test.sh) installs what it needs, builds and passes there, with
#     a compiler cache of its own in /var/cache/tavrin/ccache-trixie.
# Reads the release from out/linux (or --input DIR: scripts/package-linux.sh
# makes it) and the stand-in tool and the demo game folder from out/default,
# which it builds when missing. The chroots are made once a day for each
# release and kept, as tarballs, in /var/cache/tavrin/chroots (or
# TAVRIN_CHROOT_CACHE); each test unpacks a fresh copy in out/test-packages,
# where the wizard's screenshots stay. Runs as root (chroot, mount); installs
# what is missing, from Debian's packages.
#
# Usage: scripts/test-packages.sh [--input DIR] [TEST...]
#   TEST: bookworm, trixie (the .deb), bullseye (the tarball), source (the
#   source tarball on Debian 13); all by default.
set -euo pipefail
cd "$(dirname "$0")/.."
input=out/linux
suites=()
while (($# > 0)); do
    case $1 in
    --input) input=$2 && shift 2 ;;
    bookworm | trixie | bullseye | source) suites+=("$1") && shift ;;
    *)
        echo "usage: scripts/test-packages.sh [--input DIR] [bookworm|trixie|bullseye|source]..." >&2
        exit 2
        ;;
    esac
done
((${#suites[@]} > 0)) || suites=(bookworm trixie bullseye source)
if [[ $(id -u) -ne 0 ]]; then
    echo "test-packages: runs as root (it makes chroots and mounts in them)" >&2
    exit 1
fi

scripts/install-packages.sh mmdebstrap xvfb xauth xdotool imagemagick sox \
    tesseract-ocr file
version=$(sed -n 's/^project(tavrin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=$input/tavrin_${version}_amd64.deb
tarball=$input/tavrin-cli-$version-linux-x86_64.tar.gz
sources=$input/tavrin-$version-src.tar.gz
for artifact in "$deb" "$tarball" "$sources"; do
    if [[ ! -f $artifact ]]; then
        echo "test-packages: $artifact is missing; make it with scripts/package-linux.sh" >&2
        exit 1
    fi
done
deb=$(readlink -f "$deb")
tarball=$(readlink -f "$tarball")
sources=$(readlink -f "$sources")

# The demo game folder (scripts/make-demo.sh), its stand-in tool as built
# here and linked statically, and the media to convert: a true-colour PNG of
# the demo's logo and a second of stereo sound at 44100 Hz.
scripts/build.sh default tavrin ucc mkmedia ucc-static >/dev/null
demo=$(scripts/make-demo.sh out/default 2>/dev/null)
work=$PWD/out/test-packages
mkdir -p "$work"
media=$work/media
rm -rf "$media"
mkdir -p "$media"
convert "$demo/Media/logo.pcx" -type TrueColor "png24:$media/logo.png"
sox -n -r 44100 -c 2 -b 16 "$media/saludo-estereo.wav" synth 1 sine 440 sine 660
cp out/default/tools/ucc/ucc-static "$media/ucc-static"

cache=${TAVRIN_CHROOT_CACHE:-/var/cache/tavrin/chroots}
mirror=http://deb.debian.org/debian

# What this script mounted, unmounted last first, and what it started (the
# wizards, the virtual screen), ended by its id, whatever way the script ends.
mounted=()
started=()
xvfb=
unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
    mounted=()
}
end_started() {
    local pid
    for pid in "${started[@]}" $xvfb; do kill "$pid" 2>/dev/null || true; done
    for pid in "${started[@]}" $xvfb; do wait "$pid" 2>/dev/null || true; done
}
trap 'end_started; unmount_all' EXIT

# The cached tarball of a minimal SUITE, made when today's is missing. The
# name holds the day and a digest of what made it, so that other arguments or
# another mmdebstrap make another; older ones of the suite are removed. Its
# apt, like this machine's, takes a release file past its Valid-Until date,
# as on a machine whose clock is ahead of the registry's.
chroot_tarball() {
    local suite=$1 key day made
    local args=(--variant=minbase --mode=root --format=tar
        --aptopt='Acquire::Check-Valid-Until "false"' "$suite")
    key=$({ mmdebstrap --version; printf '%s\n' "${args[@]}" "$mirror"; } | sha256sum | cut -c1-12)
    day=$(date -u +%Y%m%d)
    made=$cache/$suite-$day-$key.tar
    if [[ ! -f $made ]]; then
        mkdir -p "$cache"
        echo "test-packages: making a minimal Debian $suite in $made" >&2
        mmdebstrap --quiet "${args[@]}" "$made.partial" "$mirror" >&2
        mv "$made.partial" "$made"
        find "$cache" -maxdepth 1 -name "$suite-*.tar" ! -name "${made##*/}" -delete
    fi
    echo "$made"
}

# Unmounts whatever is still mounted under the folder $1 (a run that was
# killed), then removes it without ever leaving its own file system.
remove_tree() {
    local folder=$1 point
    [[ -e $folder ]] || return 0
    folder=$(readlink -f "$folder")
    while read -r point; do
        umount "$point" 2>/dev/null || umount -l "$point"
    done < <(awk -v f="$folder" '$5 == f || index($5, f "/") == 1 { print $5 }' \
        /proc/self/mountinfo | LC_ALL=C sort -r)
    rm -rf --one-file-system "$folder"
}

mount_in() { # TYPE-or-bind SOURCE TARGET
    if [[ $1 == bind ]]; then
        mount --bind "$2" "$3"
    else
        mount -t "$1" "$2" "$3"
    fi
    mounted+=("$3")
}

# A fresh copy of SUITE in out/test-packages/SUITE, with /proc, /dev and a
# /tmp of its own, which shares the virtual screen's socket, this machine's
# name server, and the packages apt downloaded for SUITE before, kept beside
# the chroots.
root=
fresh_chroot() {
    local suite=$1 made
    made=$(chroot_tarball "$suite")
    root=$work/$suite
    remove_tree "$root"
    mkdir -p "$root"
    tar -xpf "$made" --numeric-owner -C "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount_in proc proc "$root/proc"
    mount_in bind /dev "$root/dev"
    mount_in bind /dev/pts "$root/dev/pts"
    mount_in bind /dev/shm "$root/dev/shm"
    mount_in tmpfs tmpfs "$root/tmp"
    chmod 1777 "$root/tmp"
    mkdir -p "$root/tmp/.X11-unix"
    mount_in bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    mkdir -p "$cache/apt-$suite"
    mount_in bind "$cache/apt-$suite" "$root/var/cache/apt/archives"
}

# A command in the chroot as root, or as the player (the game's user, in its
# home), with a clean environment.
in_chroot() {
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
# The player's command is one process from chroot on (each part execs the
# next), so that its id is the program's.
player=jugador
player_command=()
set_player_command() {
    player_command=(chroot --userspec="$player:$player" "$root" /usr/bin/env -i
        PATH=/usr/local/bin:/usr/bin:/bin HOME="/home/$player" USER="$player" LOGNAME="$player"
        LC_ALL=C.UTF-8 ${DISPLAY:+DISPLAY=$DISPLAY} sh -c 'cd "$HOME" && exec "$@"' sh)
}
as_player() {
    set_player_command
    "${player_command[@]}" "$@"
}

fail() {
    echo "test-packages: $suite: $*" >&2
    exit 1
}

# The demo game folder at $1 inside the chroot, owned by $2, with the
# stand-in tool $3 as its native 64-bit tool.
place_game() {
    local folder=$1 owner=$2 tool=$3
    mkdir -p "$root$folder"
    cp -a "$demo/." "$root$folder/"
    rm -f "$root$folder/tavrin" "$root$folder/System/saludos.u"
    cp "$tool" "$root$folder/System64/ucc-bin-amd64"
    in_chroot chown -R "$owner:$owner" "$folder"
}

# One tavrin-cli command ($@, run in the game folder $game by the chroot
# user $who) builds the package "saludos" from the PNG and the stereo WAV in
# /tmp/media: the two lines on stdout, the package in System/, both media
# converted beside them into what the game takes (a 256-colour PCX; 8-bit
# mono 22050 Hz PCM) and the configuration as it was, byte for byte.
cli_build() {
    local who=$1 game=$2 run=(in_chroot)
    shift 2
    [[ $who == root ]] || run=(as_player)
    cp "$root$game/System64/UnrealTournament.ini" "$work/$suite-configuration.ini"
    local lines
    if ! lines=$("${run[@]}" sh -c 'cd "$1" && shift && exec "$@"' sh "$game" "$@" \
        -n saludos -i /tmp/media/logo.png -c -s /tmp/media/saludo-estereo.wav \
        2>"$work/$suite-cli-errors.txt"); then
        cat "$work/$suite-cli-errors.txt" >&2
        fail "tavrin-cli failed"
    fi
    [[ $lines == $'ServerPackages=saludos\nServerActors=saludos.SplashNotify' ]] ||
        fail "tavrin-cli printed '$lines'"
    [[ -s $root$game/System/saludos.u ]] || fail "no System/saludos.u"
    local picture sound
    picture=$(file -b "$root/tmp/media/logo.pcx" 2>&1)
    sound=$(file -b "$root/tmp/media/saludo-estereo-saludo.wav" 2>&1)
    [[ $picture == "PCX ver. 3.0 image data "*", 8-bit colour, "* ]] ||
        fail "the PNG was not converted to a 256-colour logo.pcx: $picture"
    [[ $sound == *"WAVE audio, Microsoft PCM, 8 bit, mono 22050 Hz" ]] ||
        fail "the stereo WAV was not converted to an 8-bit mono one: $sound"
    cmp "$work/$suite-configuration.ini" "$root$game/System64/UnrealTournament.ini" ||
        fail "System64/UnrealTournament.ini did not come back byte for byte"
    echo "test-packages: $suite: tavrin-cli built System/saludos.u, converting both media"
}

media_in_chroot() { # the media, writable by $1
    mkdir -p "$root/tmp/media"
    cp "$media/logo.png" "$media/saludo-estereo.wav" "$root/tmp/media/"
    in_chroot chown -R "$1:$1" /tmp/media
}

# Every file and folder of the chroot's own file system, with its type,
# leaving out what apt and dpkg keep of their own and the player's files.
file_list() {
    in_chroot find / -xdev \( -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache/apt \
        -o -path /var/cache/debconf -o -path /var/log -o -path "/home/$player" \) -prune \
        -o -printf '%y %p\n' | LC_ALL=C sort
}

# A virtual screen for the wizards, shared with the chroots through
# /tmp/.X11-unix.
xvfb_display=$work/display
rm -f "$xvfb_display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$xvfb_display" >"$work/xvfb.txt" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s $xvfb_display ]] && break; sleep 0.1; done
[[ -s $xvfb_display ]] || { echo "test-packages: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$xvfb_display")"

# The installed wizard, started with no argument in the player's home, shows
# step 1: its window is up and, read back from its screenshot (out/test-
# packages/SUITE-step1-NAME.png), it says each of the given sentences (a
# sentence that the window breaks over lines is read whole). Waits for that
# for up to a minute.
wizard_step_one() {
    local name=$1 shot=$work/$suite-step1-$1.png text=$work/$suite-step1-$1.txt
    local ocr=$work/$suite-ocr.png wizard deadline reading sentence found=
    shift
    rm -f "$shot" "$text" "$ocr"
    set_player_command
    "${player_command[@]}" tavrin >"$work/$suite-wizard.txt" 2>&1 &
    wizard=$!
    started+=("$wizard")
    deadline=$((SECONDS + 60))
    while [[ -z $found ]] && ((SECONDS < deadline)); do
        kill -0 "$wizard" 2>/dev/null || break
        if xdotool search --onlyvisible --pid "$wizard" >/dev/null 2>&1; then
            import -window root "$shot"
            # The OCR reads the screen's small text enlarged: as dark on light
            # for the step's own text, where one reading now and then misreads
            # a character ("/homel/") that the other reads right; unsmoothed
            # and as scattered words for the buttons. A sentence may be in
            # any of these readings.
            : >"$text"
            # Each reading: how the picture is enlarged, and tesseract's page
            # layout (3, its own guess; 11, scattered words).
            for reading in "-resize 300% -negate|3" "-resize 350% -negate|3" \
                "-filter point -resize 300%|11"; do
                # shellcheck disable=SC2086 # the reading's words
                convert "$shot" ${reading%|*} -colorspace Gray "$ocr"
                { tesseract "$ocr" - --psm "${reading#*|}" 2>/dev/null || true; } |
                    tr -s '\n ' '  ' >>"$text"
                echo >>"$text"
            done
            found=yes
            for sentence in "$@"; do
                grep -qF -- "$sentence" "$text" || found=
            done
        fi
        [[ -n $found ]] || sleep 0.5
    done
    kill "$wizard" 2>/dev/null || true
    wait "$wizard" 2>/dev/null || true
    rm -f "$ocr"
    if [[ -z $found ]]; then
        cat "$work/$suite-wizard.txt" >&2
        [[ -f $text ]] && cat "$text" >&2
        fail "the wizard's step 1 did not say$(printf ' "%s"' "$@") (screenshot: $shot)"
    fi
    echo "test-packages: $suite: the wizard's step 1 says$(printf ' "%s"' "$@") ($shot)"
}

test_deb() {
    local left
    fresh_chroot "$suite"
    in_chroot useradd --create-home --shell /bin/sh "$player"
    cp "$deb" "$root/tmp/"
    in_chroot apt-get update -qq
    # What a user types, recommended packages included.
    in_chroot sh -c 'cd /tmp && apt-get install -y -q ./tavrin_*.deb' >"$work/$suite-apt.txt" 2>&1 ||
        { cat "$work/$suite-apt.txt" >&2; fail "apt-get install ./tavrin_*.deb failed"; }
    echo "test-packages: $suite: apt-get install ./tavrin_*.deb brought" \
        "$(grep -c '^Setting up ' "$work/$suite-apt.txt") packages"
    # The kept downloads: only those the registry still has.
    in_chroot apt-get autoclean -qq
    in_chroot tavrin-cli --version >/dev/null || fail "tavrin-cli --version failed"
    # Purged, the package leaves none of its files, nor a folder of its own.
    in_chroot dpkg -L tavrin >"$work/$suite-package-files.txt"
    in_chroot dpkg --purge tavrin >/dev/null
    # shellcheck disable=SC2016 # expanded in the chroot's shell
    left=$(in_chroot sh -c 'while read -r path; do
        if [ "$path" = /. ]; then continue; fi
        if [ -e "$path" ] || [ -L "$path" ]; then
            [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1 || echo "$path"
        fi
    done' <"$work/$suite-package-files.txt")
    [[ -z $left ]] || fail "dpkg --purge tavrin left:"$'\n'"$left"
    # The files of the system with the libraries and without tavrin; the
    # package goes in again with dpkg alone, which needs nothing more.
    file_list >"$work/$suite-before.txt"
    in_chroot dpkg -i "/tmp/${deb##*/}" >/dev/null

    place_game "/home/$player/serverfiles" "$player" "$demo/System64/ucc-bin-amd64"
    media_in_chroot "$player"
    cli_build "$player" "/home/$player/serverfiles" tavrin-cli
    wizard_step_one found "Se usa la carpeta del juego /home/$player/serverfiles." \
        "Elegir carpeta del juego..."
    # Moved where no one looks for the game, it is not found: step 1 says
    # where it looked, and offers to choose the folder.
    mv "$root/home/$player/serverfiles" "$root/home/$player/juego"
    wizard_step_one none "/home/$player, ni junto a este programa ni donde se suele instalar" \
        "Elegir carpeta del juego..."

    in_chroot dpkg --purge tavrin >/dev/null
    file_list >"$work/$suite-after.txt"
    if ! diff -u "$work/$suite-before.txt" "$work/$suite-after.txt" >"$work/$suite-purge.diff"; then
        cat "$work/$suite-purge.diff" >&2
        fail "dpkg --purge tavrin left the system other than it was before the install"
    fi
    echo "test-packages: $suite: dpkg --purge tavrin left nothing behind"
}

test_tarball() {
    fresh_chroot "$suite"
    tar -xzf "$tarball" -C "$root/opt"
    local unpacked=/opt/tavrin-cli-$version-linux-x86_64
    ln -s "$unpacked/tavrin-cli" "$root/usr/local/bin/tavrin-cli"
    place_game /srv/ut root "$media/ucc-static"
    media_in_chroot root
    cli_build root /srv/ut tavrin-cli
}

# The source tarball in a fresh Debian 13, as root: its scripts install what
# it needs with apt. The build folder is the same each time, so that the
# cache of what was compiled serves the next run.
test_source() {
    suite=trixie
    fresh_chroot trixie
    local cache_here=${cache%/*}/ccache-trixie
    mkdir -p "$cache_here" "$root/var/cache/tavrin/ccache" "$root/build"
    mount_in bind "$cache_here" "$root/var/cache/tavrin/ccache"
    tar -xzf "$sources" -C "$root/build"
    in_chroot apt-get update -qq
    if ! in_chroot sh -c "cd /build/tavrin-$version && scripts/test.sh" \
        >"$work/source-trixie.txt" 2>&1; then
        tail -n 60 "$work/source-trixie.txt" >&2
        fail "scripts/test.sh failed on the source tarball (the whole output: $work/source-trixie.txt)"
    fi
    echo "test-packages: trixie: the source tarball passes scripts/test.sh:" \
        "$(grep -E '^[0-9]+ tests: ' "$work/source-trixie.txt" | tail -n1)"
}

for suite in "${suites[@]}"; do
    case $suite in
    bookworm | trixie)
        echo "test-packages: the .deb on Debian $suite"
        test_deb
        ;;
    bullseye)
        echo "test-packages: the tarball on Debian $suite"
        test_tarball
        ;;
    source)
        echo "test-packages: the source tarball on Debian 13"
        test_source
        ;;
    esac
    unmount_all
    remove_tree "$root"
done
echo "test-packages: every artifact works where it will live"
