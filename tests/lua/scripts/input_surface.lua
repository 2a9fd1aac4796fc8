-- The script surface of gestures, the back key and the GameUtils input
-- tests, reached by name. The host queued, for the frame before this runs,
-- one touch at (100, 200) and the back key. Each failed check raises.
local function check(cond, what) if not cond then error("check failed: " .. what, 2) end end

local m = GameEventManager.GetInstance()
check(GameEventManager.GetInstanceNotCreate() == m, "one manager")
local geb = m:GetGameEventBehaviour()
check(geb ~= nil and geb.gameObject.name == "EventSystem", "the recogniser is on EventSystem")

check(GameEventType(5) == GameEventType.Zoom and GameEventType.LongPressEnd == 7, "kinds are numbers")
check(not pcall(GameEventType, 1.5), "a fraction is no kind")

local a = GameEventArgs()
check(a.zoom == 0 and a.position == Vector3(0, 0, 0), "fresh arguments")
a.position = Vector3(1, 2, 0)
a.zoom = 0.5
check(a.position.y == 2 and a.zoom == 0.5, "arguments are writable")

check(m.enableEvent and m:IsEventEnable(), "gesture events are on at start")
m.enableEvent = false
check(not m:IsEventEnable(), "the field is the switch")
m:SetEventEnable(true)

check(GameUtils.HasTouchDown() and not GameUtils.HasMultipleTouchDown(), "one touch")
check(GameUtils.GetTouchPos() == Vector3(100, 200, 0), "the touch's position")
check(GameUtils.HasEscapeTouchDown(), "the back key went down")
-- The back key's frame looks at no touch.
check(geb._touchStatus == GameEventBehaviour.TouchStatus.TouchUp, "no press tracked")

local function f() end
geb:AddGameEvent({}, GameEventType.Move, f, true)
local n = 0
for id, ev in pairs(geb:GetGameEventMap()) do
    n = n + 1
    check(type(id) == "number" and ev.gameEventType == GameEventType.Move and ev.blockByUi and ev.callBack == f,
          "the subscription as given")
end
check(n == 1, "one subscription")
geb:RemoveGameEvent(f)
check(next(geb:GetGameEventMap()) == nil, "unsubscribed")
geb:AddEscapeEvent({}, f)
geb:RemoveEscapeEvent(f)
geb:ClearEscapeEvent()
