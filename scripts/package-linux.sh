#!/usr/bin/env bash
# The Linux release, in out/linux (or OUTPUT):
#   tavrin_VERSION_amd64.deb                  the wizard and tavrin-cli for Debian 12 and 13;
#   tavrin-cli-VERSION-linux-x86_64.tar.gz    tavrin-cli with every library it needs and its
#                                             own dynamic loader, for any x86-64 Linux;
#   tavrin-VERSION-windows-x86_64.zip         the Windows zip (scripts/package-windows.sh),
#                                             when the Windows build kit is there;
#   tavrin-VERSION-src.tar.gz                 the source of them all, as the GPL asks: the
#                                             commit's files as git keeps them;
#   SHA256SUMS                                the checksums of the others.
# Built from the checked-out commit in BUILD_DIR (default out/package), with
# Debian's hardening flags, and reproducibly: the same commit gives the same
# bytes (scripts/check-reproducible.sh checks it). Installs what is missing,
# from Debian's packages.
#
# Usage: scripts/package-linux.sh [--build-dir DIR] [--output DIR] [--no-windows]
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
build=out/package
output=out/linux
windows_zip=auto
while (($# > 0)); do
    case $1 in
    --build-dir) build=$2 && shift 2 ;;
    --output) output=$2 && shift 2 ;;
    --no-windows) windows_zip=no && shift ;;
    *)
        echo "usage: scripts/package-linux.sh [--build-dir DIR] [--output DIR] [--no-windows]" >&2
        exit 2
        ;;
    esac
done

scripts/setup.sh
scripts/install-packages.sh dpkg-dev binutils file lintian desktop-file-utils appstream
source scripts/compiler-cache.sh

umask 022
export LC_ALL=C.UTF-8 TZ=UTC
# Every time inside the artifacts is the last commit's: file times in the
# archives, dpkg-deb's, gzip's (none, with -n). What the compilers make holds
# none, so that a build folder reused from an earlier commit gives the same
# bytes as a fresh one: Qt's resource compiler would write the time into the
# resources' table, and is told 0.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE=0
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    echo "package-linux: the work tree has changes that are not committed;" \
        "the artifacts are not those of commit $(git rev-parse --short HEAD)" >&2
fi
version=$(sed -n 's/^project(tavrin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || { echo "package-linux: no version in CMakeLists.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)
if [[ $arch != amd64 ]]; then
    echo "package-linux: builds the amd64 release; this machine is $arch" >&2
    exit 1
fi

# The build: Debian's flags for packages (hardening, -Werror=format-security,
# -Wdate-time), and no path of this machine inside: the sources are ".", the
# build folder "out/package" whatever it is called (the later map wins).
mkdir -p "$build" "$output"
build=$(cd "$build" && pwd)
output=$(cd "$output" && pwd)
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
prefix_maps="-ffile-prefix-map=$source=. -ffile-prefix-map=$build=out/package"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS) $prefix_maps" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) $prefix_maps" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --target tavrin tavrin-cli -j"$(nproc)"

# The libraries the programs load by name (their SONAMEs, as CMake found
# them): no tool that reads the programs' headers sees them.
mapfile -t loaded < <(grep -o 'TAVRIN_[A-Z]*_LIBRARY=[^ ]*' "$build/compile_commands.json" |
    sed 's/^[^=]*=//; s/[\\"]//g' | LC_ALL=C sort -u)
if ((${#loaded[@]} == 0)); then
    echo "package-linux: no library loaded by name in $build/compile_commands.json" >&2
    exit 1
fi
library_file() { # the system's file for the SONAME $1
    local found
    found=$(/sbin/ldconfig -p | awk -v name="$1" '$1 == name && /x86-64/ { print $NF; exit }')
    [[ -n $found ]] || { echo "package-linux: $1 is not installed" >&2; exit 1; }
    echo "$found"
}

# Every file's time is the commit's, every file is root's (dpkg-deb
# --root-owner-group, tar --owner=0), and the modes are the usual ones
# whatever the umask of the machine that checked the sources out.
normalise() {
    find "$1" -type d -exec chmod 0755 {} +
    find "$1" -type f -exec chmod go-w,a+r {} +
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}
strip_program() { # as dh_strip does for a program
    strip --remove-section=.comment --remove-section=.note --strip-unneeded "$1"
}

# --- The .deb -------------------------------------------------------------
root=$build/deb/root
work=$build/deb/work
rm -rf "$build/deb"
mkdir -p "$root/DEBIAN" "$work/debian"
DESTDIR=$root cmake --install "$build" >/dev/null
strip_program "$root/usr/bin/tavrin"
strip_program "$root/usr/bin/tavrin-cli"
gzip -9n "$root"/usr/share/man/man1/*.1
doc=$root/usr/share/doc/tavrin
mkdir -p "$doc"
sed "s/@VERSION@/$version/g" packaging/linux/copyright >"$doc/copyright"
gzip -9n <packaging/linux/changelog >"$doc/changelog.gz"
if [[ $(dpkg-parsechangelog -l packaging/linux/changelog -S Version) != "$version" ]]; then
    echo "package-linux: packaging/linux/changelog does not start with version $version" >&2
    exit 1
fi

# Depends: what the programs link, as dpkg-shlibdeps reads it, and the
# libraries loaded by name, through a stub that links them and nothing else.
cp packaging/linux/changelog "$work/debian/changelog"
cat >"$work/debian/control" <<'EOF'
Source: tavrin
Section: utils
Priority: optional
Maintainer: el equipo de tavrin <maintainers@users.noreply.c-seed-e3a162f8.example>
Rules-Requires-Root: no
Standards-Version: 4.6.2

Package: tavrin
Architecture: amd64
Depends: ${shlibs:Depends}
Recommends: qt6-translations-l10n, fonts-liberation, fonts-dseg
Description: logo and greeting package maker for Unreal Tournament servers
 tavrin is a wizard, in Spanish, for people who run Unreal Tournament
 servers. It turns a square picture and an optional greeting sound into a
 compiled add-on package that shows the picture as a fading splash logo to
 every player who joins the server, and plays the greeting.
 .
 It converts pictures (PNG, JPEG, BMP, GIF, PCX) and sounds into the formats
 the game takes, patches the game's configuration for the duration of the
 build, runs the game's own tool and puts the configuration back byte for
 byte. tavrin-cli does the same from a command line, for servers without a
 desktop.
EOF
linked_by_name=()
for name in "${loaded[@]}"; do linked_by_name+=("-l:$name"); done
printf 'int main(void) { return 0; }\n' |
    gcc -x c - -o "$work/loaded-by-name" -Wl,--no-as-needed "${linked_by_name[@]}"
(
    cd "$work"
    # The stub uses none of its libraries' symbols, which is its purpose.
    dpkg-shlibdeps -e"$root/usr/bin/tavrin" -e"$root/usr/bin/tavrin-cli" \
        -e loaded-by-name 2>&1 |
        { grep -v -e 'if loaded-by-name was not linked' -e 'should already be installed' || true; } >&2
    normalise "$root"
    dpkg-gencontrol -ptavrin -P"$root" -O >"$root/DEBIAN/control"
)
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums)
normalise "$root"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
deb=$output/tavrin_${version}_amd64.deb
rm -f "$deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "package-linux: $deb"

# --- The tarball ----------------------------------------------------------
# tavrin-cli with Qt's core and GUI libraries, the picture readers Qt loads as
# plugins, the libraries it loads by name and all theirs, down to the C
# library and its dynamic loader, which the launcher starts by hand: no file
# of the host's is used, so it runs where the host's C library is older than
# the build's, or where there is none of these libraries.
name=tavrin-cli-$version-linux-x86_64
tree=$build/tarball/$name
rm -rf "$build/tarball"
mkdir -p "$tree/lib" "$tree/plugins/imageformats"
cp "$root/usr/bin/tavrin-cli" "$tree/lib/tavrin-cli"
# Each file taken from the system goes in with where it came from, for the
# list of licences.
bundle() {
    cp -L "$1" "$tree/$2"
    echo "$2 $1" >>"$build/tarball/origins"
}
# The package that installed a file, under any of the names a merged /usr
# gives it.
owner() {
    local real candidate
    real=$(readlink -f "$1")
    for candidate in "$1" "$real" "${real#/usr}"; do
        if dpkg -S "$candidate" >/dev/null 2>&1; then
            dpkg -S "$candidate" | head -n1 | cut -d: -f1
            return
        fi
    done
    echo "package-linux: no Debian package holds $1" >&2
    exit 1
}
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)
# Qt's own readers (GIF, ICO, JPEG) and TGA's, which needs nothing more; PNG
# and BMP are inside QtGui. The readers of qt6-image-formats-plugins that pull
# libraries of their own (TIFF, WebP, MNG) stay out.
for plugin in libqgif.so libqico.so libqjpeg.so libqtga.so; do
    bundle "$qt_plugins/imageformats/$plugin" "plugins/imageformats/$plugin"
done
objects=("$tree/lib/tavrin-cli" "$tree"/plugins/imageformats/*.so)
for soname in "${loaded[@]}"; do
    bundle "$(library_file "$soname")" "lib/$soname"
    objects+=("$tree/lib/$soname")
done
# ldd follows every object's needs down; each library goes in under the name
# the objects ask for (its SONAME).
while read -r soname path; do
    [[ -e $tree/lib/$soname ]] || bundle "$path" "lib/$soname"
done < <(for object in "${objects[@]}"; do ldd "$object"; done |
    awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' | LC_ALL=C sort -u)
loader=$(ldd "$tree/lib/tavrin-cli" | awk '$1 ~ /^\/.*ld-linux-x86-64\.so\.2$/ { print $1 }')
bundle "$loader" lib/ld-linux-x86-64.so.2
chmod 0755 "$tree/lib/ld-linux-x86-64.so.2" "$tree/lib/tavrin-cli"
cat >"$tree/tavrin-cli" <<'EOF'
#!/bin/sh
# tavrin-cli with the libraries that came with it: its own dynamic loader
# starts it with this folder's lib/ and nothing of the system's, and Qt finds
# its picture readers in plugins/. May be started through a symbolic link.
self=$(readlink -f -- "$0") || exit 1
dir=${self%/*}
QT_PLUGIN_PATH=$dir/plugins
export QT_PLUGIN_PATH
exec "$dir/lib/ld-linux-x86-64.so.2" --library-path "$dir/lib" --argv0 "$0" \
    "$dir/lib/tavrin-cli" "$@"
EOF
chmod 0755 "$tree/tavrin-cli"
cp cli/tavrin-cli.1 "$tree/tavrin-cli.1"
cp LICENSE "$tree/LICENSE"
sed "s/@VERSION@/$version/g" packaging/linux/copyright >"$tree/copyright"
# Each library's licence and authors, as its Debian package gives them, and
# which package (and so which Debian source) it comes from.
mkdir -p "$tree/licencias"
libraries=$tree/licencias/BIBLIOTECAS.txt
debian_release=$(. /etc/os-release && echo "$VERSION_ID ($VERSION_CODENAME)")
{
    echo "Bibliotecas que acompañan a tavrin-cli $version, con el paquete de Debian" \
        "$debian_release del que sale cada una."
    echo "Su código fuente: apt-get source PAQUETE=VERSIÓN, o https://snapshot.debian.org/."
    echo
    while read -r bundled origin; do
        package=$(owner "$origin")
        source_package=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$package")
        echo "$bundled: $package ($source_package)"
        cp "/usr/share/doc/$package/copyright" "$tree/licencias/$package.txt"
    done < <(LC_ALL=C sort "$build/tarball/origins")
} >"$libraries"
rm "$build/tarball/origins"
title="tavrin-cli $version para Linux x86-64"
cat >"$tree/LEEME.txt" <<EOF
$title
${title//?/=}

tavrin-cli crea el paquete de logo de un servidor de Unreal Tournament desde la
línea de órdenes (man ./tavrin-cli.1). Esta carpeta lleva todas las bibliotecas
que necesita, y su propio cargador: funciona en cualquier Linux x86-64 sin
instalar nada, sin Qt ni libsndfile en el sistema.

Descomprime la carpeta donde quieras (por ejemplo en /opt) y ejecuta
tavrin-cli en la carpeta del juego, la que contiene System/:

    tar xzf $name.tar.gz -C /opt
    cd /srv/ut
    /opt/$name/tavrin-cli -n milogo -i ~/logo.png -c -s ~/saludo.wav

Para tenerlo en el PATH, un enlace simbólico basta:

    ln -s /opt/$name/tavrin-cli /usr/local/bin/tavrin-cli

Qué es cada cosa: tavrin-cli, el programa que se ejecuta; lib/, el programa
(lib/tavrin-cli), sus bibliotecas y el cargador; plugins/, los lectores de
imágenes de Qt; copyright y LICENSE, la licencia de tavrin (GPL versión 3 o
posterior); licencias/, la de cada biblioteca y de qué paquete de Debian sale.

El código fuente de tavrin $version, del que se compiló este tavrin-cli, es
tavrin-$version-src.tar.gz. Se publica junto a $name.tar.gz,
y SHA256SUMS, a su lado, lleva la suma de comprobación de los dos.

Para quitarlo, borra la carpeta (y el enlace, si lo hiciste).
EOF
normalise "$build/tarball"
chmod 0755 "$tree/tavrin-cli" "$tree/lib/tavrin-cli" "$tree/lib/ld-linux-x86-64.so.2"
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
tarball=$output/$name.tar.gz
tar --create --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
    --numeric-owner -C "$build/tarball" "$name" | gzip -9n >"$tarball"
echo "package-linux: $tarball"

# --- The source -----------------------------------------------------------
# The programs' corresponding source: the commit they were built from, dated
# at it by git itself.
sources=$output/tavrin-$version-src.tar.gz
git -C "$source" archive --format=tar --prefix="tavrin-$version/" HEAD | gzip -9n >"$sources"
echo "package-linux: $sources"

# --- The Windows zip ------------------------------------------------------
artifacts=("${deb##*/}" "${tarball##*/}" "${sources##*/}")
kit=${TAVRIN_WINDOWS_KIT:-$PWD/../shared/windows-sdk}
if [[ $windows_zip == auto && -f $kit/qt6/lib/cmake/Qt6/Qt6Config.cmake ]]; then
    scripts/package-windows.sh
    cp out/windows/tavrin-windows.zip "$output/tavrin-$version-windows-x86_64.zip"
    artifacts+=("tavrin-$version-windows-x86_64.zip")
else
    rm -f "$output/tavrin-$version-windows-x86_64.zip"
    echo "package-linux: no Windows zip (no Windows build kit in $kit, or --no-windows)" >&2
fi
(cd "$output" && sha256sum "${artifacts[@]}" >SHA256SUMS)
echo "package-linux: $output/SHA256SUMS"

# --- Debian's own judges --------------------------------------------------
desktop-file-validate "$root/usr/share/applications/tavrin.desktop"
appstreamcli validate --no-net --pedantic \
    "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null
lintian --fail-on error,warning "$deb"
