#!/bin/sh
# Builds the game and runs it on the bundled data set. Arguments, when given,
# replace "--data_path Data" (the program reads only its first argument and
# the one value after it).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/Tools/install-deps.sh"
"$ROOT/Tools/build.sh" build/release -DCMAKE_BUILD_TYPE=Release -DZENTH_TESTS=OFF
if [ "$#" -eq 0 ]; then
    set -- --data_path "$ROOT/Data"
fi
exec "$ROOT/build/release/zenth" "$@"
