#!/usr/bin/env bash
# effects_run.sh GAMESHELL SOURCE_DIR: a game logging its tweens, shake,
# particles, screen fade and random draws frame by frame, run twice with
# --fixed-dt: the two logs must be the same, and the tween and the fade must
# be where their timing puts them.
set -euo pipefail
bin=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/src/scripts/frameworks"
cp -r "$root/examples/hello/builtin" "$work/src/"
cp "$root/tests/apps/effects/luamain.lua" "$work/src/scripts/frameworks/luamain.lua"
echo '<root><patcherurl>http://127.0.0.1:9/patcher.txt</patcherurl><versioncode>1</versioncode><versionstring>1.0.0</versionstring></root>' \
  > "$work/src/version.txt"
"$bin" pack "$work/src" "$work/out" > /dev/null

lines() { sed -n 's/^.* \[DEBUG\]:fx: //p' "$1"; }
for run in one two; do
  "$bin" run --assets "$work/out" --data-dir "$work/$run" --target windows --frames 100 --fixed-dt 0.125 > /dev/null
done
one=$(lines "$work/one/resources/game.log")
two=$(lines "$work/two/resources/game.log")
test "$(echo "$one" | wc -l)" = 14 || { echo "expected 12 frames and two reports:"; echo "$one"; exit 1; }
test "$one" = "$two" || { echo "the runs differ"; diff <(echo "$one") <(echo "$two") || true; exit 1; }
# GameInit runs in the first frame and the game logs before the effects step
# in a frame, so frame 6 shows four steps: half of the one-second scale from
# 1 to 2. The report comes in frame 9, after its line; the shake is home.
# The fade, added in frame 1, steps from frame 2: its factor rises by an
# eighth a frame, and the second report comes in frame 10, when it is 1.
echo "$one" | grep -qE '^6 [0-9]+ -?[0-9.]+ 1\.500 4 0\.375$' || { echo "frame 6:"; echo "$one"; exit 1; }
echo "$one" | sed -n 10p | grep -qE '^scaled$' || { echo "the report:"; echo "$one"; exit 1; }
echo "$one" | grep -qE '^10 [0-9]+ 0\.0000 2\.000 8 0\.875$' || { echo "frame 10:"; echo "$one"; exit 1; }
echo "$one" | sed -n 12p | grep -qE '^faded in$' || { echo "the fade's report:"; echo "$one"; exit 1; }
echo "$one" | grep -qE '^11 [0-9]+ 0\.0000 2\.000 9 1\.000$' || { echo "frame 11:"; echo "$one"; exit 1; }
if grep -q '\[ERROR\]' "$work/one/resources/game.log"; then cat "$work/one/resources/game.log"; exit 1; fi
echo "effects run: ok"
