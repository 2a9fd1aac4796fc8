-- The main module of the hello example: logs from its scripts, ticks, and
-- quits by itself after a few seconds of game time.
local ticks = 0
local elapsed = 0

function GameInit()
    print("hello: GameInit")
end

function LuaMainTick(ms)
    ticks = ticks + 1
    elapsed = elapsed + ms
    if ticks == 1 then print(string.format("hello: first tick, %.1f ms", ms)) end
end

function GameExit()
    print(string.format("hello: GameExit after %d ticks, %.0f ms", ticks, elapsed))
end
