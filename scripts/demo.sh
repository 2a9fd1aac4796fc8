#!/usr/bin/env bash
# Installs what is missing, builds, packs the example game and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target gameshell

bin=build/release/apps/gameshell/gameshell
out=build/release/examples/hello
data=build/release/examples/hello-data
rm -rf "$out" "$data"   # each run starts from a fresh package and data directory
"$bin" pack examples/hello "$out"
"$bin" run --assets "$out" --data-dir "$data" --target windows --frames 120 --fixed-dt 0.0166667
echo "log written to $data/resources/game.log"
