#!/bin/sh
# Configures and builds one build tree: build.sh <folder> [cmake options...]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DIR=$1
shift
cmake -S "$ROOT" -B "$ROOT/$DIR" -G Ninja "$@" >/dev/null
cmake --build "$ROOT/$DIR" --parallel "$(nproc)"
