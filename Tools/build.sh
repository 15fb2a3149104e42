#!/bin/sh
# Configures and builds one build tree: build.sh <folder> [cmake options...]
# ZENTH_JOBS caps the parallel jobs (default: every processor).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DIR=$1
shift
cmake -S "$ROOT" -B "$ROOT/$DIR" -G Ninja "$@" >/dev/null
cmake --build "$ROOT/$DIR" --parallel "${ZENTH_JOBS:-$(nproc)}"
