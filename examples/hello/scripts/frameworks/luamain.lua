-- The main module of the hello example: logs from its scripts, ticks, and
-- quits by itself after two seconds of game time.
local log = LogManager.GetInstance()
local ticks = 0
local elapsed = 0

-- The network manager reports to this table; hello never connects.
LuaProtocolManager = {}
function LuaProtocolManager:OnConnected(session) end
function LuaProtocolManager:OnDisconnet(session) end
function LuaProtocolManager:DispatchProtocol(session, protocol) end
function LuaProtocolManager:ExceptionProcess(session, err) end

function GameInit()
    log:LogDebug("hello: GameInit")
    local gm = GameManager.GetInstance()
    log:LogDebug(string.format("hello: design screen %.2f x %.2f", gm:GetDevWidthSize(), gm:GetDevHeightSize()))
end

function LuaMainTick(ms)
    ticks = ticks + 1
    elapsed = elapsed + ms
    if ticks == 1 then log:LogDebug(string.format("hello: first tick, %.1f ms", ms)) end
    if elapsed >= 2000 then
        log:LogDebug("hello: two seconds have passed, quitting")
        GameManager.GetInstance():GameExit()
    end
end

function GameExit()
    log:LogDebug(string.format("hello: GameExit after %d ticks", ticks))
end
