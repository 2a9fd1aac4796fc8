-- A game that only listens: every gesture and the back key go to the log as
-- "gesture: FRAME KIND X Y" (or "... Zoom Z", "... back key"), so a run
-- with an input script can be checked line by line.
local log = LogManager.GetInstance()

LuaProtocolManager = {}
function LuaProtocolManager:OnConnected(session) end
function LuaProtocolManager:OnDisconnet(session) end
function LuaProtocolManager:DispatchProtocol(session, protocol) end
function LuaProtocolManager:ExceptionProcess(session, err) end

local names = {[0] = "TouchDown", "TouchUp", "Click", "DoubleClick", "Move", "Zoom", "LongPressBegin", "LongPressEnd"}
local listener = {name = "gestures"}

local function note(text) log:LogDebug(string.format("gesture: %d %s", Time.frameCount, text)) end

function GameInit()
    local events = GameEventManager.GetInstance()
    for kind = 0, 7 do
        events:Subscriber(listener, GameEventType(kind), function(self, args)
            if kind == GameEventType.Zoom then
                note(string.format("Zoom %.3f", args.zoom))
            else
                note(string.format("%s %g %g", names[kind], args.position.x, args.position.y))
            end
        end, false)
    end
    events:RegistEscapeEvent(listener, function(self) note("back key") end)
    log:LogDebug("gesture: listening")
end

function LuaMainTick(ms) end

function GameExit() log:LogDebug("gesture: exit") end
