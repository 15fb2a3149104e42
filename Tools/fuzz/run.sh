#!/bin/sh
# Builds every libFuzzer target with clang and runs each on its seed corpus:
#   Tools/fuzz/run.sh [seconds per target, default 5]
# A target that does not build, or finds a fault within its time, fails the
# run. Corpora start from the seeds each time, in build/fuzz/corpus.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SECONDS_EACH=${1:-5}
BUILD="$ROOT/build/fuzz"
CC=clang CXX=clang++ "$ROOT/Tools/build.sh" build/fuzz -DZENTH_FUZZ=ON -DZENTH_TESTS=OFF

CORPUS="$BUILD/corpus"
rm -rf "$CORPUS"
mkdir -p "$CORPUS/psd" "$CORPUS/dds" "$CORPUS/pack"
"$BUILD/Tools/fuzz/psd_fuzz_seeds" "$CORPUS/psd"
"$BUILD/Tools/fuzz/dds/dds_fuzz_seeds" "$CORPUS/dds"
"$BUILD/Tools/fuzz/formats/formats_fuzz_seeds" "$CORPUS"

# Some targets make their own folder the current one, so every path is absolute.
run() {
    name=$1
    target=$2
    shift 2
    echo "== $name ($SECONDS_EACH s)"
    if ! "$target" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
        -artifact_prefix="$BUILD/$name-" "$@" "$CORPUS/$name" >"$BUILD/$name.log" 2>&1; then
        tail -n 40 "$BUILD/$name.log"
        echo "$name failed; the input is $BUILD/$name-*"
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' "$BUILD/$name.log" || true
}

run psd "$BUILD/Tools/fuzz/psd_fuzz" -dict="$ROOT/Tools/fuzz/psd.dict"
run dds "$BUILD/Tools/fuzz/dds/dds_fuzz"
run pack "$BUILD/Tools/fuzz/pack/pack_fuzz"
for format in anim bmfont layers mesh particles profiles; do
    run "$format" "$BUILD/Tools/fuzz/formats/${format}_fuzz"
done
echo "Every fuzz target ran clean."
