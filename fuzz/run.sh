#!/usr/bin/env bash
# Replays every fuzz target's seed corpus, then fuzzes each for a bounded time.
#   fuzz/run.sh BUILD_DIR [SECONDS]     (SECONDS defaults to 60; 0 = replay only)
# BUILD_DIR is the fuzz preset's build directory (e.g. build/fuzz). A target
# fuzz_X built from fuzz/<dir>/ uses fuzz/<dir>/corpus/X/ as its seeds. New
# inputs found while fuzzing go to a scratch directory, not into the repo.
set -euo pipefail

build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

status=0
found=0
while IFS= read -r -d '' corpus; do
  name=$(basename "$corpus")
  exe=$(find "$build" -type f -perm -u+x -name "fuzz_$name" -print -quit)
  if [ -z "$exe" ]; then
    echo "run.sh: fuzz_$name not built in $build" >&2
    status=1
    continue
  fi
  found=$((found + 1))
  echo "== fuzz_$name: replay $(find "$corpus" -type f | wc -l) seeds"
  if ! "$exe" "$corpus" -runs=0 >"$scratch/$name.replay.log" 2>&1; then
    tail -40 "$scratch/$name.replay.log" >&2
    status=1
    continue
  fi
  if [ "$seconds" -gt 0 ]; then
    echo "== fuzz_$name: fuzz for ${seconds}s"
    mkdir -p "$scratch/$name"
    if ! (cd "$scratch" && "$exe" "$scratch/$name" "$corpus" -max_total_time="$seconds" \
          -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 >"$scratch/$name.log" 2>&1); then
      tail -60 "$scratch/$name.log" >&2
      mkdir -p "$build/fuzz-findings"
      cp "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-* "$build/fuzz-findings/" 2>/dev/null || true
      echo "run.sh: fuzz_$name found a failure; inputs copied to $build/fuzz-findings" >&2
      status=1
    else
      grep -E '^stat::number_of_executed_units|^Done' "$scratch/$name.log" || true
    fi
  fi
done < <(find "$here" -mindepth 3 -maxdepth 3 -type d -path '*/corpus/*' -print0 | sort -z)

if [ "$found" -eq 0 ]; then
  echo "run.sh: no corpora found under $here" >&2
  exit 1
fi
exit $status
