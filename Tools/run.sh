#!/bin/sh
# Builds the game and runs it on the bundled data set. Extra arguments are
# passed to the program.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/Tools/install-deps.sh"
"$ROOT/Tools/build.sh" build/release -DCMAKE_BUILD_TYPE=Release -DZENTH_TESTS=OFF
exec "$ROOT/build/release/zenth" --data_path "$ROOT/Data" "$@"
