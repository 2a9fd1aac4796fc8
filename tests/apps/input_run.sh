#!/usr/bin/env bash
# input_run.sh GAMESHELL SOURCE_DIR: a game that logs its gestures, run with
# input scripts on a desktop and a device profile; the log must tell the
# gestures in order. A malformed script stops the run before it starts; a
# recorded run plays back the same.
set -euo pipefail
bin=$1
root=$2
here=$root/tests/apps/gestures
work=$(mktemp -d)
serve_pid=""
cleanup() {
  if [ -n "$serve_pid" ]; then kill "$serve_pid" 2>/dev/null || true; wait "$serve_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The game's lines of a log, without the time stamps.
gestures() { sed -n 's/^.* \[DEBUG\]:gesture: //p' "$1"; }
expect() {  # NAME GOT WANT
  if [ "$2" != "$3" ]; then
    echo "$1: the gestures differ"; diff <(echo "$3") <(echo "$2") || true; exit 1
  fi
}

mkdir -p "$work/src/scripts/frameworks"
cp -r "$root/examples/hello/builtin" "$work/src/"
cp "$here/luamain.lua" "$work/src/scripts/frameworks/luamain.lua"

echo "== windows: the mouse and the wheel, frame by frame"
echo '<root><patcherurl>http://127.0.0.1:9/patcher.txt</patcherurl><versioncode>1</versioncode><versionstring>1.0.0</versionstring></root>' \
  > "$work/src/version.txt"
"$bin" pack "$work/src" "$work/out" > /dev/null
"$bin" run --assets "$work/out" --data-dir "$work/win" --target windows --frames 1000 --fixed-dt 0.0625 \
  --input "$here/desktop.txt" --record-input "$work/recorded.txt" > /dev/null
want_desktop="listening
8 TouchDown 100 200
8 Move 100 200
10 TouchUp 100 200
10 Click 100 200
16 TouchDown 300 400
16 Move 300 400
17 Move 310 400
25 LongPressBegin 310 400
30 TouchUp 310 400
30 LongPressEnd 310 400
32 TouchDown 320 400
32 DoubleClick 320 400
32 Move 320 400
33 TouchUp 320 400
33 Click 320 400
40 back key
44 Zoom 0.100
exit"
expect windows "$(gestures "$work/win/resources/game.log")" "$want_desktop"

echo "== windows: the recorded input plays back the same"
grep -q '^f48 quit$' "$work/recorded.txt" || { cat "$work/recorded.txt"; echo "the quit was not recorded"; exit 1; }
"$bin" run --assets "$work/out" --data-dir "$work/replay" --target windows --frames 1000 --fixed-dt 0.0625 \
  --input "$work/recorded.txt" > /dev/null
expect replay "$(gestures "$work/replay/resources/game.log")" "$want_desktop"

echo "== a malformed line stops the run before its first frame"
printf '0.5 mouse down 1 2\n0.7 mouse press\n' > "$work/bad.txt"
if "$bin" run --assets "$work/out" --data-dir "$work/bad" --target windows --frames 10 --input "$work/bad.txt" \
     > "$work/bad.out" 2> "$work/bad.err"; then
  echo "a malformed input script was accepted"; exit 1
fi
grep -q "bad.txt:2: down, move or up after 'mouse' expected, got 'press'" "$work/bad.err" || { cat "$work/bad.err"; exit 1; }
[ ! -e "$work/bad" ] || { echo "the malformed run made its data directory"; exit 1; }
[ ! -s "$work/bad.out" ] || { cat "$work/bad.out"; echo "the malformed run ran"; exit 1; }

echo "== android: fingers, after the hot update, in real time"
mkdir -p "$work/www"
"$bin" serve --dir "$work/www" --info "$work/servers.env" --lifetime 120 > "$work/serve.log" 2>&1 &
serve_pid=$!
for _ in $(seq 100); do [ -f "$work/servers.env" ] && break; sleep 0.1; done
[ -f "$work/servers.env" ] || { cat "$work/serve.log"; echo "the update server did not start"; exit 1; }
# shellcheck disable=SC1091
. "$work/servers.env"
printf '<packs url="%s"></packs>\n' "${UPDATE_URL%/}" > "$work/www/patcher.txt"
printf '<root><patcherurl>%spatcher.txt</patcherurl><versioncode>1</versioncode><versionstring>1.0.0</versionstring></root>\n' \
  "$UPDATE_URL" > "$work/src/version.txt"
"$bin" pack "$work/src" "$work/out-android" > /dev/null
"$bin" run --assets "$work/out-android" --data-dir "$work/android" --target android --frames 3000 \
  --input "$here/device.txt" > /dev/null
# Frames depend on the pace here: only the order counts.
got=$(gestures "$work/android/resources/game.log" | sed -E 's/^[0-9]+ //')
expect android "$got" "listening
TouchDown 100 200
Move 100 200
TouchUp 100 200
Click 100 200
TouchDown 300 300
Move 300 300
Zoom 0.500
TouchUp 300 300
back key
exit"
echo "input run: ok"
