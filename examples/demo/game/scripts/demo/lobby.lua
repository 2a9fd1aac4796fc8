-- The lobby screen's module, bound through LuaBehaviour: the shell hands it
-- the injected objects, "module" and "gameObject", and calls its lifecycle.
local log = LogManager.GetInstance()
local Lobby = {}

function Lobby:Awake()
    log:LogDebug("demo: lobby Awake: bound to '" .. self.gameObject.name .. "', title object '" .. self.title.name .. "'")
end

function Lobby:Start()
    -- The README's picture of the lobby: drawn at the end of this frame.
    local shot = Application.persistentDataPath .. "/lobby.png"
    ScreenCapture.CaptureScreenshot(shot)
    log:LogDebug("demo: lobby Start; its picture goes to " .. shot)
end

function Lobby:Update(ms)
    self.frames = (self.frames or 0) + 1
end

function Lobby:OnDestroy()
    log:LogDebug(string.format("demo: lobby closed after %d frames (the scene load replaced it)", self.frames or 0))
end

return Lobby
