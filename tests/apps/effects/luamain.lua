-- Logs, frame by frame, what the effects do: a random draw, a shaken
-- position, a scale tween's scale, a particle count, a screen fade's factor.
-- Quits after 12 frames.
local log = LogManager.GetInstance()
local frame = 0
local box, shake, sparks, fade

LuaProtocolManager = {}
function LuaProtocolManager:OnConnected(session) end
function LuaProtocolManager:OnDisconnet(session) end
function LuaProtocolManager:DispatchProtocol(session, protocol) end
function LuaProtocolManager:ExceptionProcess(session, err) end

function GameInit()
    box = GameObject("Box")
    local scale = box:AddComponent("TweenScaleBehaviour")
    scale:SetFromScale(Vector3(1, 1, 1))
    scale:SetToScale(Vector3(2, 2, 2))
    scale:SetDuration(1)
    scale:RegisterTweenFinishEvent({}, function() log:LogDebug("fx: scaled") end)
    scale:PlayForward()
    local shaken = GameObject("Shaken")
    shake = shaken:AddComponent("TweenShakePositionBehaviour")
    shake.m_Amount = Vector3(1, 1, 0)
    shake.m_Duration = 1
    shake:PlayForward()
    sparks = GameObject("Sparks"):AddComponent("ParticleSystem")
    sparks.rateOverTime = 8
    local camera = GameObject("Main Camera")
    camera:AddComponent("Camera")
    fade = camera:AddComponent("OVRScreenFadeBehaviour")
    fade.fadeInTime = 1
    fade:FadeIn(function() log:LogDebug("fx: faded in") end)
end

function LuaMainTick(ms)
    frame = frame + 1
    log:LogDebug(string.format("fx: %d %d %.4f %.3f %d %.3f", frame, Random.Range(0, 1000),
        shake.transform.localPosition.x, box.transform.localScale.x, sparks.particleCount,
        fade.fadeMaterial:GetFloat("_FadeFactor")))
    if frame == 12 then GameManager.GetInstance():GameExit() end
end

function GameExit() end
