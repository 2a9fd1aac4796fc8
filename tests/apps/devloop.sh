#!/usr/bin/env bash
# devloop.sh GAMESHELL: a game team's loop with the host program, as
# docs/writing-a-game.md tells it: make a game, run its tree, save scripts
# while it runs, pack it and run the package with no --target.
set -euo pipefail
bin=$1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "devloop: $*"; [ -f "${log:-}" ] && cat "$log"; exit 1; }
# Waits up to 60 s for a line matching $1 in the log.
await() {
  for _ in $(seq 600); do
    grep -q -- "$1" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || fail "the game ended before '$1'"
    sleep 0.1
  done
  fail "no '$1' in the log"
}

"$bin" --version | grep -q '^gameshell [0-9.]* (default profile windows)$' || fail "--version"

"$bin" new mygame > /dev/null
if "$bin" new mygame 2> err; then fail "new into a non-empty directory"; fi
grep -q 'not empty' err

# The new tree runs as it is.
"$bin" run --source mygame --data-dir data --frames 130 --fixed-dt 0.0166667 > /dev/null
log=data/resources/game.log
grep -q 'hello: GameInit' "$log" || fail "GameInit"
grep -q "Hello: Awake on 'Hello(Clone)', label 'Label'" "$log" || fail "the Hello component"
grep -q 'GameExit after 130 ticks' "$log" || fail "GameExit"
if grep -q '\[ERROR\]' "$log"; then fail "errors running the tree"; fi

# Packed, it runs with no --target (windows, no hot update).
"$bin" pack mygame pkg > /dev/null
"$bin" run --assets pkg --data-dir ci --frames 130 --fixed-dt 0.0166667 > /dev/null
log=ci/resources/game.log
grep -q 'Hello: 120 frames' "$log" || fail "the packed game"
if grep -q '\[ERROR\]' "$log"; then fail "errors running the package"; fi

# A tree run as a package says what to try, in one line.
"$bin" run --assets mygame --data-dir wrong --frames 2 > /dev/null
grep -q 'main script frameworks.luamain not found: looked for pack encrypts/frameworks/luamain.txt in .*--source SRC' \
  wrong/resources/game.log || fail "the missing main script's line"
if "$bin" run --source mygame --target android --frames 1 2> err; then fail "--source with --target android"; fi
grep -q 'editor target' err
if "$bin" run --assets pkg --watch --frames 1 2> err; then fail "--watch without --source"; fi
grep -q 'needs --source' err

# Saved scripts reload while the game runs.
"$bin" run --source mygame --data-dir live --watch --frames 36000 > /dev/null &
pid=$!
log=live/resources/game.log
await 'Hello: 120 frames'
cat > mygame/scripts/game/greeting.lua <<'EOF'
local greeting = {}
function greeting.Line(what) return "hi again: " .. what end
return greeting
EOF
cat > mygame/scripts/ui/hello.lua <<'EOF'
local log = LogManager.GetInstance()
local Hello = {}
function Hello:Awake() self.frames = 0 end
function Hello:Update(ms)
    self.frames = self.frames + 1
    if self.frames % 30 == 0 then log:LogDebug(string.format("Hello v2: %d frames", self.frames)) end
end
return Hello
EOF
await 'reloaded game.greeting, ui.hello'
await 'hi again: tick'
await 'Hello v2: '
# The component kept its count: no restart from zero.
first=$(grep -o 'Hello v2: [0-9]*' "$log" | head -1 | grep -o '[0-9]*$')
[ "$first" -gt 120 ] || fail "the component's state was lost ($first frames)"
[ "$(grep -c 'reloaded ' "$log")" -eq 1 ] || fail "OnHotReload more than once"

echo 'local greeting = {' > mygame/scripts/game/greeting.lua
await 'reload of game.greeting failed, the old code stays'
[ "$(grep -c '\[ERROR\]' "$log")" -eq 1 ] || fail "more than one error line for a broken file"
n=$(grep -c 'hi again: tick' "$log")
for _ in $(seq 600); do [ "$(grep -c 'hi again: tick' "$log")" -gt "$n" ] && break; sleep 0.1; done
[ "$(grep -c 'hi again: tick' "$log")" -gt "$n" ] || fail "the old code stopped"

# New code that quits ends the run.
cat > mygame/scripts/game/greeting.lua <<'EOF'
local greeting = {}
function greeting.Line(what) GameManager.GetInstance():GameExit(); return "bye: " .. what end
return greeting
EOF
wait "$pid" || fail "the run ended with status $?"
pid=
grep -q 'bye: tick' "$log" || fail "the quitting code did not run"
echo "devloop: ok"
