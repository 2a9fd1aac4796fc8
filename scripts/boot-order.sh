#!/usr/bin/env bash
# boot-order.sh GAMESHELL [OUT]: writes the link order of the host program's
# boot (default OUT: apps/gameshell/boot-order.ld): every function of the
# GAMESHELL binary that the boots of two small games run (the hello example,
# the run bench_MemoryBench measures, and the scene test game), read from
# callgrind profiles. The link puts
# those functions first and together, so that a boot touches little more of
# the binary's code than it runs. Run it on a release build when the boot's
# code has changed much (the boot's figure in bench_MemoryBench grows), then
# build again:
#   cmake --build --preset release --target gameshell
#   scripts/boot-order.sh build/release/apps/gameshell/gameshell
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: boot-order.sh GAMESHELL [OUT]" >&2; exit 2; }
bin=$(realpath "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$root/apps/gameshell/boot-order.ld}
command -v valgrind > /dev/null || { echo "boot-order: needs valgrind (apt-get install valgrind): the build and the tests do not" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two games packed and run: the hello example, and the scene test game (scene
# documents, renderers, behaviours), so that the order serves more than one
# game's boot.
profile() {  # NAME GAME_SOURCE FRAMES DT
  "$bin" pack "$2" "$work/$1" > /dev/null
  valgrind --tool=callgrind --demangle=no --compress-strings=no --compress-pos=no \
    --callgrind-out-file="$work/$1.profile" "$bin" run --assets "$work/$1" --data-dir "$work/$1.data" \
    --target windows --frames "$3" --fixed-dt "$4" > /dev/null 2> "$work/log" || { cat "$work/log" >&2; exit 1; }
}
profile hello "$root/examples/hello" 120 0.0166667
profile scene "$root/tests/apps/scene" 300 0.02

# The profile names each function run (fn=); those the binary defines (nm)
# are ours. A function's section is .text.NAME (.text.startup.NAME for main
# and the static initialisers). Cold parts (NAME.cold) stay where they are.
# In the profiles' order, which keeps functions that run together near each
# other (sorted by name, the hello boot maps 0.3 MiB more).
nm --defined-only "$bin" > "$work/symbols"
{
  echo "/* The functions the boots of two small games run; made by scripts/boot-order.sh. */"
  echo "SECTIONS"
  echo "{"
  echo "  .text.boot :"
  echo "  {"
  awk '
    FNR == NR { if ($2 ~ /^[tTwW]$/) own[$3] = 1; next }
    /^fn=/ {
      n = substr($0, 4)
      if (!(n in own) || n ~ /\.cold$/ || seen[n]++) next
      # A constructor or destructor is compiled once, in the section of its
      # base-object variant (C2, D2); the complete-object name (C1, D1) that
      # the profile may give is only an alias.
      base = n
      gsub(/C1E/, "C2E", base)
      gsub(/D1E/, "D2E", base)
      extra = base == n ? "" : " .text." base
      if (n == "main" || n ~ /^_GLOBAL__sub_I_/) extra = " .text.startup." n
      print "    *(.text." n extra ")"
    }' "$work/symbols" "$work/hello.profile" "$work/scene.profile"
  echo "  }"
  echo "}"
  echo "INSERT BEFORE .text;"
} > "$out"
echo "boot-order: $(grep -c '^    \*' "$out") functions in $out"
