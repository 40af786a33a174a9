#!/usr/bin/env bash
# Builds the release twice from the checked-out commit (scripts/package-linux.sh),
# each time from nothing in a build folder of its own (out/reproducible/a and
# out/reproducible/b; the Windows zip's build, out/windows, is cleaned before
# each), and checks that the artifacts are the same bytes. On a difference
# it names the files; diffoscope (Debian's package of that name) says where
# they differ. Further arguments go to scripts/package-linux.sh (--no-windows).
set -euo pipefail
cd "$(dirname "$0")/.."
base=out/reproducible
rm -rf "$base"
# Both builds must be of one commit: one made in between changes the time inside.
commit=$(git rev-parse HEAD)
for run in a b; do
    if [[ -d out/windows ]]; then
        cmake --build out/windows --target clean >/dev/null
    fi
    scripts/package-linux.sh --build-dir "$base/$run/build" --output "$base/$run/release" "$@"
done

status=0
if [[ $(git rev-parse HEAD) != "$commit" ]]; then
    echo "check-reproducible: a commit was made during the builds; run it again" >&2
    exit 1
fi
for artifact in "$base"/a/release/*; do
    name=${artifact##*/}
    if ! cmp -s "$artifact" "$base/b/release/$name"; then
        echo "check-reproducible: $name differs between the two builds" \
            "(diffoscope $base/a/release/$name $base/b/release/$name)" >&2
        status=1
    fi
done
if [[ $(ls "$base/a/release") != "$(ls "$base/b/release")" ]]; then
    echo "check-reproducible: the two builds made different files" >&2
    status=1
fi
# No path of the machine that built them inside the programs.
holds_path() { strings -a | grep -e "$PWD" -e "$base/a" >/dev/null; }
for program in "$base"/a/build/deb/root/usr/bin/*; do
    if holds_path <"$program"; then
        echo "check-reproducible: ${program##*/} holds a path of the build machine" >&2
        status=1
    fi
done
for zip in "$base"/a/release/*.zip; do
    [[ -e $zip ]] || continue
    for program in tavrin.exe tavrin-cli.exe; do
        if unzip -p "$zip" "$program" | holds_path; then
            echo "check-reproducible: $program holds a path of the build machine" >&2
            status=1
        fi
    done
done
if ((status == 0)); then
    echo "check-reproducible: the same bytes twice:"
    (cd "$base/a/release" && cat SHA256SUMS)
fi
exit "$status"
