#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo game end to end against
# its peers on loopback: the package holds version 1; the update server
# offers a full pack to version 2 and a diff pack to version 3; then the
# platform login, the game-server connection with RC4 and MPPC, a screen
# bound to a Lua module, a scene load, and the exit.
#
# Every run starts from a fresh package and a fresh writable data directory
# (build/demo is rebuilt), so a second run, or a run after one was killed
# half-way, goes through the same story and ends at version 3.
#
# The test suite runs it too, with GS_DEMO_BIN (a built gameshell: no set-up
# or build) and GS_DEMO_WORK (where to work instead of build/demo).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "${GS_DEMO_BIN:-}" ]; then
  bin=$GS_DEMO_BIN
else
  bash scripts/setup.sh
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target gameshell
  bin=$PWD/build/release/apps/gameshell/gameshell
fi

work=${GS_DEMO_WORK:-$PWD/build/demo}
rm -rf "$work"
mkdir -p "$work/www/packs"

serve_pid=""
cleanup() { if [ -n "$serve_pid" ]; then kill "$serve_pid" 2>/dev/null || true; wait "$serve_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT

echo "== starting the demo's servers"
"$bin" serve --dir "$work/www" --info "$work/servers.env" --lifetime 300 > "$work/serve.log" 2>&1 &
serve_pid=$!
for _ in $(seq 100); do [ -f "$work/servers.env" ] && break; sleep 0.1; done
[ -f "$work/servers.env" ] || { cat "$work/serve.log"; echo "the servers did not start"; exit 1; }
cat "$work/serve.log"
# shellcheck disable=SC1091
. "$work/servers.env"

version_file() {  # CODE TEXT
  printf '<root><patcherurl>%spatcher.txt</patcherurl><versioncode>%s</versioncode><versionstring>%s</versionstring></root>\n' \
    "$UPDATE_URL" "$1" "$2"
}

echo "== packing version 1 (the package) and the update packs to versions 2 and 3"
cp -r examples/demo/game "$work/src-v1"
version_file 1 1.0.0 > "$work/src-v1/version.txt"
"$bin" pack "$work/src-v1" "$work/package"

# Version 2: the whole game again, with its own scripts (a full pack).
cp -r examples/demo/game "$work/src-v2"
cp -r examples/demo/v2/. "$work/src-v2/"
version_file 2 1.1.0 > "$work/src-v2/version.txt"
"$bin" pack "$work/src-v2" "$work/out-v2"
"$bin" make-update "$work/out-v2/resources" --version-code 2 --version-string 1.1.0 --type all --client all \
  --out "$work/www/packs/demo-v2.zip" --patcher "$work/www/patcher.txt" --url "${UPDATE_URL%/}" --path packs

# Version 3: only what changed since version 2 (a diff pack).
cp -r "$work/src-v2" "$work/src-v3"
cp -r examples/demo/v3/. "$work/src-v3/"
version_file 3 1.2.0 > "$work/src-v3/version.txt"
"$bin" pack "$work/src-v3" "$work/out-v3"
mkdir -p "$work/diff-v3/encrypts/demo"
cp "$work/out-v3/resources/encrypts/demo/news.txt" "$work/diff-v3/encrypts/demo/news.txt"
cp "$work/out-v3/resources/version.txt" "$work/diff-v3/version.txt"
"$bin" make-update "$work/diff-v3" --version-code 3 --version-string 1.2.0 --type diff --client all \
  --out "$work/www/packs/demo-v3.zip" --patcher "$work/www/patcher.txt" --url "${UPDATE_URL%/}" --path packs

echo "== running the demo (android profile): the shell first brings its files from version 1 to 3"
echo "   (patch list, pack downloads, MD5 checks, unpacking and merging, with the progress dialog up),"
echo "   then the game logic starts and the scripts tell the rest"
"$bin" run --assets "$work/package" --data-dir "$work/data" --target android --frames 7200 \
  --set "platform.passport.host=$PLATFORM_HOST" --set "cs.host=127.0.0.1"

log="$work/data/resources/game.log"
grep -q 'demo: the game logic starts; the scripts loaded are those of version 3' "$log" ||
  { echo "the demo did not reach version 3"; exit 1; }
grep -q 'demo: all done' "$log" || { echo "the demo did not finish its story"; exit 1; }
# The lobby's picture, as the README shows it (docs/images/lobby.png is a copy).
test -s "$work/data/lobby.png" || { echo "the demo did not capture its lobby"; exit 1; }
echo "== the lobby screen as drawn: $work/data/lobby.png"
echo "== the demo ran to its end; its log is $log"
