#!/usr/bin/env bash
# Installs what tavrin needs to build, test and run, from Debian's packages.
# Installs only what is missing, so a prepared machine goes straight through.
# man-db renders the manual pages for their tests; ccache keeps what was
# compiled between builds (scripts/compiler-cache.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh \
    cmake g++ make pkgconf \
    qt6-base-dev qt6-translations-l10n qt6-image-formats-plugins libgl-dev \
    libjpeg-dev libimagequant-dev libsndfile1-dev libsoxr-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev \
    xvfb xauth fonts-dseg fonts-dejavu-core fonts-liberation man-db \
    clang ccache
# The fuzzers' and sanitizers' runtime comes with the release's own clang,
# whose version names the package (libclang-rt-14-dev on Debian 12,
# libclang-rt-19-dev on Debian 13).
clang_major=$(clang -dumpversion)
clang_major=${clang_major%%.*}
scripts/install-packages.sh "libclang-rt-$clang_major-dev"
