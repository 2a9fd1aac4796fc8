-- LuaBehaviour, Injection and the UI event classes reached by name, from a
-- module bound to a scene object. Awake binds; Start checks the members;
-- the runner then clicks, long-presses and drags the box and clicks the Ok
-- button through the event system and calls M.Check. Each check that fails
-- raises, and the runner reports the error.
local function check(cond, what) if not cond then error("check failed: " .. what, 2) end end

local M = {}
local seen = {}
local function note(what) seen[#seen + 1] = what end

function M:Awake()
    local b = self.module
    local box = GameObject.Find("Box")
    b:OnPointerDown(box, function(module, args, data)
        note("down:" .. data .. ":" .. args.pointerPress.name .. ":" .. args.button)
    end, "d")
    b:OnPointerUp(box, function(module, args) note("up:" .. tostring(args.dragging)) end)
    b:OnClick(box, function(module, args, data)
        note("click:" .. data.tag .. ":" .. args.clickCount .. ":" .. tostring(module == self))
    end, {tag = "t"})
    b:OnSelect(box, function() note("select") end)
    b:OnBeginDrag(box, function() note("begin") end)
    b:OnDrag(box, function() note("drag") end)
    b:OnEndDrag(box, function() note("end") end)
    b:OnPointerExit(box, function() note("exit") end)
    b:OnEvent(box, EventTriggerType.PointerEnter, function() note("enter") end)
    b:OnLongPressBegin(box, function(module, args, data) note("long:" .. data .. ":" .. tostring(args)) end, "b")
    b:OnLongPressEnd(box, function(module, args, data) note("long:" .. data) end, "e")
    b:OnButtonClick(GameObject.Find("Ok"), function(module, args, data)
        note("button:" .. tostring(args) .. ":" .. tostring(data))
    end)
end

function M:Start()
    local b = self.module
    check(b:GetLuaModule() == self, "GetLuaModule gives the module table")
    check(self.gameObject.name == "Holder", "gameObject is the component's object")
    b:SetAssetCompleteName("ui/", "dlg")
    check(b:GetAssetCompleteName() == "ui/dlg", "SetAssetCompleteName joins prefix and name")
    check(b.mLuaScript == "ui/surface.txt", "mLuaScript")
    b.mLuaScript = "ui/other.txt"
    check(b.mLuaScript == "ui/other.txt", "mLuaScript is writable")
    check(b.mLuaScriptAsset == nil, "mLuaScriptAsset is empty by default")

    local box = GameObject.Find("Box")
    b.mInjections = {Injection("box", box), Injection()}
    local injections = b.mInjections
    check(#injections == 2 and injections[1].name == "box" and injections[1].value == box, "mInjections round trip")
    check(injections[2].name == "" and injections[2].value == nil, "an empty injection")

    -- Wrong kinds raise an error naming the operation, the argument and the kinds.
    local ok, err = pcall(b.OnClick, b, "Box", function() end)
    check(not ok and err:find("LuaBehaviour.OnClick", 1, true) and err:find("#2") and err:find("string"),
          "bad object argument: " .. tostring(err))
    ok, err = pcall(b.OnLongPressBegin, b, box, 42)
    check(not ok and err:find("#3") and err:find("function"), "bad callback argument: " .. tostring(err))
    ok, err = pcall(b.OnEvent, b, box, 1.5, function() end)
    check(not ok and err:find("#3"), "bad event kind: " .. tostring(err))
    ok, err = pcall(function() b.mInjections = {1} end)
    check(not ok and err:find("mInjections"), "bad injections: " .. tostring(err))
    b:OnClick(nil, function() end)  -- nil is the absent object: nothing happens
    started = true
end

function M.Check()
    -- What the runner's presses, drag and releases delivered, in order.
    check(table.concat(seen, ",") ==
          "enter,down:d:Box:0,select,up:false,click:t:1:true,down:d:Box:0,long:b:nil,begin,drag,up:true,end,long:e," ..
          "exit,button:nil:nil", "delivered: " .. table.concat(seen, ","))
    local box = GameObject.Find("Box")
    local trigger = EventTrigger.Get(box)
    check(trigger:EntryCount() == 12 and trigger:EntryCount(EventTriggerType.PointerDown) == 2, "trigger entries")
    trigger:AddListener(EventTriggerType.PointerClick, function(data) note("trigger:" .. data.clickCount) end)
    check(trigger:EntryCount(EventTriggerType.PointerClick) == 2, "AddListener appends an entry")
    check(EventTriggerType.PointerClick == 4 and EventTriggerType(13) == EventTriggerType.BeginDrag, "EventTriggerType")
    check(PointerEventData.InputButton.Right == 1, "InputButton")

    local es = EventSystem.GetCurrent()
    check(es ~= nil and es.pixelDragThreshold == 10, "the current event system")
    check(EventSystem.RaycastTop(360, 640) == box, "the box is under the screen centre")
    seen = {}
    es:PointerDown(360, 640)
    es:PointerUp(360, 640)
    check(seen[#seen] == "trigger:1", "a script's own trigger entry: " .. table.concat(seen, ","))
    check(es.currentSelectedGameObject == box, "the box is selected")
    check(not es:IsPointerDown(), "released")

    local button = okButton
    local clicks = 0
    local function onClick() clicks = clicks + 1 end
    button.onClick:AddListener(onClick)
    check(button.onClick:GetListenerCount() == 2, "two listeners on the button")
    button:Press()
    button.onClick:RemoveListener(onClick)
    button:Press()
    check(clicks == 1, "RemoveListener by function")
    button.interactable = false
    button:Press()
    check(button.interactable == false, "interactable")
    heldClick = button.onClick

    -- The UI toolkit's callback shapes: no argument, one float, one boolean.
    local got = {}
    local e0, ef, eb = UIEvent(), UIEventFloat.New(), UIEventBool()
    e0:AddListener(function() got[#got + 1] = "none" end)
    ef:AddListener(function(v) got[#got + 1] = v end)
    eb:AddListener(function(v) got[#got + 1] = tostring(v) end)
    e0:Invoke(); ef:Invoke(0.25); eb:Invoke(true)
    check(table.concat(got, ",") == "none,0.25,true", "event shapes: " .. table.concat(got, ","))
    ok, err = pcall(ef.Invoke, ef, "x")
    check(not ok and err:find("number"), "a float event takes a number: " .. tostring(err))
    ef:RemoveAllListeners()
    check(ef:GetListenerCount() == 0, "RemoveAllListeners")

    surfaceDone = true
end

return M
