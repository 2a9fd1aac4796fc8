-- Loads the park scene and logs what its behaviours do: the 3D background
-- sound handed to the sound manager, the clicks, the walker's states and how
-- long each lasted, its talk bubble and the hand-over, three overlapping coin
-- sounds, the link line's frames. The listener steps back a quarter of a unit
-- once the background sound plays: half way from full volume to silence.
local log = LogManager.GetInstance()
local function say(fmt, ...) log:LogDebug("scene: " .. string.format(fmt, ...)) end

LuaProtocolManager = {}
function LuaProtocolManager:OnConnected(session) end
function LuaProtocolManager:OnDisconnet(session) end
function LuaProtocolManager:DispatchProtocol(session, protocol) end
function LuaProtocolManager:ExceptionProcess(session, err) end

SoundManager = {}
function SoundManager:Play3DBgSound(go)
    local s = go:GetComponent("AudioSource")
    say("3d %s %.2f %.2f %.1f %s", go.name, s.minDistance, s.maxDistance, s.spatialBlend,
        tostring(s.rolloffMode == AudioRolloffMode.Linear))
    s:Play()
    Camera.main.transform.position = Vector3(0, 0, -10.25)
end
function SoundManager:PlaySound(go) say("click %s", go.name) end
function SoundManager:RemoveFromList(go) say("removed %s", go.name) end

local loaded, step, clock = false, 0, 0
local walker, state, since, bubble
local coins, coinsAt
local line, offset, offsets, lastChange, gaps = nil, nil, {}, nil, {}
local done = false
local names = {}
for k, v in pairs(WalkByPathBehaviour.State) do names[v] = k end

-- The scene's sounds are in a pack of their own, open before the scene loads.
function GameInit()
    local rm = ResourceManager.GetInstance()
    rm:LoadAsset("sounds", "Tone", function(tone)
        rm:LoadScene("scenes/park", "Park", function(finished, progress)
            if finished then loaded = true end
        end)
    end)
end

local function watchWalker()
    local now = walker.m_CurrentState
    if now ~= state then
        if state then say("state %s %.2f", names[state], clock - since) end
        state, since = now, clock
    end
    if not bubble and walker.talkPanel then
        bubble = walker.talkPanel
        say("bubble %s %s %s", bubble.transform:Find("TalkingText"):GetComponent("TextMeshProUGUI").text,
            tostring(bubble.activeSelf), bubble.transform.parent.name)
    end
end

local function watchLine()
    local o = line.material:GetTextureOffset("_MainTex")
    local key = string.format("%.2f,%.2f", o.x, o.y)
    if key ~= offset then
        if lastChange then gaps[step - lastChange] = true end
        offset, lastChange = key, step
        offsets[key] = true
    end
end

function LuaMainTick(ms)
    if not loaded then return end
    step = step + 1
    clock = clock + ms / 1000
    if step == 1 then
        walker = GameObject.Find("Walker"):GetComponent("WalkByPathBehaviour")
        line = GameObject.Find("Link"):GetComponent("LineRenderer")
        local ok = GameObject.Find("Ok")
        ok:GetComponent("Button"):Press()
        ok:GetComponent("Toggle").isOn = false
        ok:GetComponent("Toggle").isOn = true
    elseif step == 3 then
        say("idle at %.2f", walker.transform.localPosition.x)
        walker:CreateTalkBubble(true, "hello", function()
            say("handover %s", tostring(walker.talkPanel.activeSelf))
        end)
        walker:DoIdleAction(true)
    elseif step == 50 then
        coins = GameObject.Find("Coins")
        local m = coins:GetComponent("MutipleAudio")
        m:Play() m:Play() m:Play()
        say("coins %d", #coins:GetComponents("AudioSource"))
        coinsAt = clock
    end
    if coinsAt and #coins:GetComponents("AudioSource") == 0 then
        say("coins gone after %.1f", clock - coinsAt)
        coinsAt = nil
    end
    watchWalker()
    watchLine()
    if done then
        GameManager.GetInstance():GameExit()
    elseif state == WalkByPathBehaviour.State.Walk and since > 10 then
        local frames, spacing = 0, {}
        for _ in pairs(offsets) do frames = frames + 1 end
        for gap in pairs(gaps) do spacing[#spacing + 1] = gap end
        table.sort(spacing)
        say("link %d points, end %.0f, %d frames, last cell %s, every %s frames", line.positionCount,
            line:GetPosition(1).x, frames, tostring(offsets["0.75,0.50"] or false), table.concat(spacing, " "))
        Object.Destroy(GameObject.Find("Speaker"))
        Object.Destroy(coins)
        done = true
    end
end

function GameExit() end
