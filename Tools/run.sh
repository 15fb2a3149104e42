#!/bin/sh
# Builds the game and its data set and runs it on the generated data root,
# build/release/data (a copy, so a run never writes into Data/). Arguments,
# when given, replace "--data_path build/release/data" (the program reads only
# its first argument and the one value after it).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/Tools/install-deps.sh"
"$ROOT/Tools/build.sh" build/release -DCMAKE_BUILD_TYPE=Release -DZENTH_TESTS=OFF
if [ "$#" -eq 0 ]; then
    set -- --data_path "$ROOT/build/release/data"
fi
exec "$ROOT/build/release/zenth" "$@"
