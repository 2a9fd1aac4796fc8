-- The lobby screen's module, bound through LuaBehaviour: the shell hands it
-- the injected objects, "module" and "gameObject", and calls its lifecycle.
local log = LogManager.GetInstance()
local Lobby = {}

function Lobby:Awake()
    log:LogDebug("demo: lobby Awake: bound to '" .. self.gameObject.name .. "', title object '" .. self.title.name .. "'")
end

function Lobby:Start()
    log:LogDebug("demo: lobby Start")
end

function Lobby:Update(ms)
    self.frames = (self.frames or 0) + 1
end

function Lobby:OnDestroy()
    log:LogDebug(string.format("demo: lobby closed after %d frames (the scene load replaced it)", self.frames or 0))
end

return Lobby
