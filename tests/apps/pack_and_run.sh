#!/usr/bin/env bash
# pack_and_run.sh GAMESHELL GAME_SRC
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" pack "$src" "$work/out"
"$bin" run --assets "$work/out" --data-dir "$work/data" --target windows --frames 120 --fixed-dt 0.0166667 > "$work/stdout"

log="$work/data/resources/game.log"
test -s "$log" || { echo "no game.log"; exit 1; }
# Every line of the log is in the exact format.
if grep -vE '^[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} \[(DEBUG|ERROR)\]:' "$log"; then
  echo "log lines out of format"; exit 1
fi
grep -q 'GameInit' "$log" || { echo "GameInit did not log"; exit 1; }
grep -q 'first tick, 16.7 ms' "$log" || { echo "the tick did not get 16.7 ms"; cat "$log"; exit 1; }
grep -q 'GameExit after 120 ticks' "$log" || { echo "GameExit did not run after 120 ticks"; cat "$log"; exit 1; }
if grep -q '\[ERROR\]' "$log"; then echo "errors in the log:"; cat "$log"; exit 1; fi

# Bad options and an unreadable assets directory fail clearly.
if "$bin" run --assets "$work/missing" --data-dir "$work/data" --frames 1 2> "$work/err"; then exit 1; fi
grep -q 'not a readable directory' "$work/err"
if "$bin" run --assets "$work/out" --target nowhere --frames 1 2> "$work/err"; then exit 1; fi
grep -q 'android, ios, windows or editor' "$work/err"
if "$bin" run --assets "$work/out" --set no.such=1 --frames 1 2> "$work/err"; then exit 1; fi
grep -q "unknown setting" "$work/err"
echo "pack and run: ok"
