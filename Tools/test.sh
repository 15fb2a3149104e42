#!/bin/sh
# Builds and runs every test twice: a plain build with warnings as errors, then
# a build with AddressSanitizer and UndefinedBehaviorSanitizer that stops at
# the first report. Tests that need a display run under a private Xvfb server;
# audio goes to SDL's dummy driver.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/Tools/install-deps.sh"

export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$ROOT/Tools/lsan.supp"

run_suite() {
    dir=$1
    shift
    echo "== $dir"
    "$ROOT/Tools/build.sh" "$dir" -DZENTH_WERROR=ON "$@"
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
        xvfb-run -a -s "-screen 0 1920x1080x24" \
            ctest --test-dir "$ROOT/$dir" --output-on-failure --parallel "${ZENTH_JOBS:-$(nproc)}"
    else
        ctest --test-dir "$ROOT/$dir" --output-on-failure --parallel "${ZENTH_JOBS:-$(nproc)}"
    fi
}

run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DZENTH_SANITIZE=ON
echo "All tests passed."
