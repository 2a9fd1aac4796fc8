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
# A boot that asks for nothing, unpacks nothing and plays nothing maps none of
# the libraries that are opened at their first use (their list: lazy_libs).
LD_DEBUG=files "$bin" run --assets "$work/out" --data-dir "$work/data" --target windows --frames 2 \
  --fixed-dt 0.0166667 > /dev/null 2> "$work/loaded"
grep -q 'file=liblua' "$work/loaded" || { echo "LD_DEBUG shows no libraries"; exit 1; }
lazy_libs='curl|archive|crypto|ssl|gnutls|openal|sndfile'
if grep -E "file=lib($lazy_libs)\.so" "$work/loaded"; then echo "the boot loaded the libraries above"; exit 1; fi

# Bad options and an unreadable assets directory fail clearly.
if "$bin" run --assets "$work/missing" --data-dir "$work/data" --frames 1 2> "$work/err"; then exit 1; fi
grep -q 'not a readable directory' "$work/err"
if "$bin" run --assets "$work/out" --target nowhere --frames 1 2> "$work/err"; then exit 1; fi
grep -q 'android, ios, windows or editor' "$work/err"
if "$bin" run --assets "$work/out" --set no.such=1 --frames 1 2> "$work/err"; then exit 1; fi
grep -q "unknown setting" "$work/err"
# A bad value ends the run with 2 before the first frame, naming the setting,
# its type and its range.
for bad in platform.http.timeout=abc net.threads=100000 net.threads=-1 target.profile=bogus; do
  rm -rf "$work/fresh"
  rc=0; "$bin" run --assets "$work/out" --data-dir "$work/fresh" --set "$bad" --frames 1 2> "$work/err" || rc=$?
  test "$rc" = 2 || { echo "--set $bad: exit $rc"; exit 1; }
  grep -q "setting ${bad%%=*} (" "$work/err" || { echo "--set $bad:"; cat "$work/err"; exit 1; }
  test ! -e "$work/fresh/resources/game.log" || { echo "--set $bad: the game started"; exit 1; }
done
# The list shows type, default and the current value, --set applied.
"$bin" run --list-settings --set net.threads=8 > "$work/list"
grep -qE '^net\.threads +int 1\.\.64 +"2" +"8"$' "$work/list" || { cat "$work/list"; exit 1; }
grep -qE '^script\.key +text 8 +\(secret, 8 bytes\)' "$work/list" || { cat "$work/list"; exit 1; }
# Captures: the asked frames as PNG pictures of the screen's size, the same
# bytes on every run; a malformed request fails before the first frame.
for n in 1 2; do
  "$bin" run --assets "$work/out" --data-dir "$work/cap$n" --target windows --frames 6 --fixed-dt 0.0166667 \
    --capture "3:$work/shot$n.png" --capture-every "2:$work/every$n" > /dev/null
done
cmp "$work/shot1.png" "$work/shot2.png"
"$bin" compare "$work/shot1.png" "$work/shot2.png" | grep -q '^0 of 2073600 pixels differ' || exit 1
test -f "$work/shot1.diff.png"
rc=0; "$bin" compare "$work/shot1.png" "$work/missing.png" 2> "$work/err" || rc=$?
test "$rc" = 2 && grep -q 'gameshell compare: cannot read' "$work/err" || { echo "compare of a missing file: exit $rc"; exit 1; }
ls "$work/every1" | tr '\n' ' ' | grep -qx 'frame-000002.png frame-000004.png frame-000006.png ' || { ls "$work/every1"; exit 1; }
test "$(head -c 8 "$work/shot1.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a
# IHDR: 1080 x 1920, the default screen.
test "$(od -An -tx1 -j16 -N8 "$work/shot1.png" | tr -d ' \n')" = 0000043800000780
# --set changes the screen, and the picture with it.
"$bin" run --assets "$work/out" --data-dir "$work/cap3" --frames 2 --fixed-dt 0.0166667 \
  --set screen.width=320 --set screen.height=200 --capture "2:$work/small.png" > /dev/null
test "$(od -An -tx1 -j16 -N8 "$work/small.png" | tr -d ' \n')" = 00000140000000c8
for bad in "x:$work/a.png" "0:$work/a.png" "3:" ":a.png"; do
  rc=0; "$bin" run --assets "$work/out" --data-dir "$work/cap1" --frames 1 --capture "$bad" 2> "$work/err" || rc=$?
  test "$rc" = 2 || { echo "--capture $bad: exit $rc"; exit 1; }
  grep -q 'with N a positive whole number' "$work/err" || { cat "$work/err"; exit 1; }
done
rc=0; "$bin" run --assets "$work/out" --data-dir "$work/cap1" --frames 2 --capture "1:$work/no/such/dir/a.png" 2> "$work/err" || rc=$?
test "$rc" != 0 || { echo "an unwritten capture passed"; exit 1; }
grep -q 'capture: cannot write' "$work/err" || { cat "$work/err"; exit 1; }
echo "pack and run: ok"
