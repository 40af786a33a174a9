#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UBSan) in
# out/fuzz and runs each one for SECONDS (default 60), starting from the seeds
# in fuzz/corpus, with inputs of up to 1 MB (enough for a picture's header to
# promise far more than its bytes hold) under a memory limit of 512 MB. Any
# crash, leak, sanitizer report, timeout or allocation past the limit fails
# the run; the input that caused it is left in out/fuzz/artifacts.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz: SECONDS must be a positive whole number, not '$seconds'" >&2
    exit 2
fi

source scripts/compiler-cache.sh
build=out/fuzz
CC=clang CXX=clang++ cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

mkdir -p "$build/artifacts"
# AddressSanitizer keeps up to 256 MB of freed memory aside to catch late
# uses, which counts against the memory limit as if it were live: with inputs
# of 1 MB that alone came near 512 MB. A smaller quarantine still catches
# uses soon after a free, and leaves the limit to what the code holds.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32"
for harness in pcx_header pcx_reader wav_header config_patch journal sound_conversion; do
    # New inputs go to a working corpus in the build folder; the committed
    # seeds are only read.
    corpus="$build/corpus/$harness"
    mkdir -p "$corpus"
    echo "fuzz: $harness for ${seconds} s"
    "$build/fuzz_$harness" "$corpus" "fuzz/corpus/$harness" \
        -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -max_len=1048576 -rss_limit_mb=512 -malloc_limit_mb=512 \
        -artifact_prefix="$build/artifacts/$harness-"
done
echo "fuzz: no findings"
