# Sourced by the Windows scripts: the Windows build kit and the configured
# cross build in out/windows. `windows_build NAME` finds the kit
# (TAVRIN_WINDOWS_KIT, by default ../shared/windows-sdk beside the
# repository), stopping with a message in NAME's words when it is missing,
# and configures out/windows against it; it sets `kit` and `windows`.
windows_build() {
    local name=$1
    kit=${TAVRIN_WINDOWS_KIT:-$PWD/../shared/windows-sdk}
    if [[ ! -f $kit/qt6/lib/cmake/Qt6/Qt6Config.cmake ]]; then
        echo "$name: no Windows build kit (Qt for Windows) in $kit;" \
            "set TAVRIN_WINDOWS_KIT to its folder" >&2
        exit 1
    fi
    kit=$(cd "$kit" && pwd)
    windows=out/windows
    mkdir -p "$windows"
    source scripts/compiler-cache.sh
    cmake -S . -B "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_CORE_ONLY=OFF -DTAVRIN_WINDOWS_KIT="$kit" \
        -DTAVRIN_GTEST_SOURCE=/usr/src/googletest >/dev/null
}
