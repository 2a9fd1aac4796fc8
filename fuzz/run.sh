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

# One target's replay and fuzzing; its report goes to $scratch/NAME.out and
# its exit status tells whether it passed.
one() {  # NAME CORPUS EXE
  local name=$1 corpus=$2 exe=$3
  {
    echo "== fuzz_$name: replay $(find "$corpus" -type f | wc -l) seeds"
    if ! "$exe" "$corpus" -runs=0 >"$scratch/$name.replay.log" 2>&1; then
      tail -40 "$scratch/$name.replay.log"
      return 1
    fi
    [ "$seconds" -gt 0 ] || return 0
    echo "== fuzz_$name: fuzz for ${seconds}s"
    mkdir -p "$scratch/$name" "$scratch/$name.artifacts"
    if ! (cd "$scratch/$name.artifacts" && "$exe" "$scratch/$name" "$corpus" -max_total_time="$seconds" \
          -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 >"$scratch/$name.log" 2>&1); then
      tail -60 "$scratch/$name.log"
      mkdir -p "$build/fuzz-findings"
      cp "$scratch/$name.artifacts"/* "$build/fuzz-findings/" 2>/dev/null || true
      echo "run.sh: fuzz_$name found a failure; inputs copied to $build/fuzz-findings"
      return 1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$scratch/$name.log" || true
  } >"$scratch/$name.out" 2>&1
}

# Targets run side by side, GS_FUZZ_JOBS at a time (default: one per core),
# so the wall time shrinks with the cores while each target keeps its seconds.
jobs=${GS_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
status=0
names=()
while IFS= read -r -d '' corpus; do
  name=$(basename "$corpus")
  exe=$(find "$build" -type f -perm -u+x -name "fuzz_$name" -print -quit)
  if [ -z "$exe" ]; then
    echo "run.sh: fuzz_$name not built in $build" >&2
    status=1
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n 2>/dev/null || true; done
  { if one "$name" "$corpus" "$exe"; then echo 0; else echo 1; fi >"$scratch/$name.status"; } &
  names+=("$name")
done < <(find "$here" -mindepth 3 -maxdepth 3 -type d -path '*/corpus/*' -print0 | sort -z)

if [ "${#names[@]}" -eq 0 ]; then
  echo "run.sh: no corpora found under $here" >&2
  exit 1
fi
wait
for name in "${names[@]}"; do
  cat "$scratch/$name.out"
  [ "$(cat "$scratch/$name.status" 2>/dev/null)" = 0 ] || status=1
done
exit $status
