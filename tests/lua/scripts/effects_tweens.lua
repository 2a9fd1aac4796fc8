-- The tween components from a script. The runner gives the template
-- `buttonPrefab` (a scale tween and a position tween, neither auto-playing,
-- and a spinner child) and steps 0.125 s frames; it calls afterFrames()
-- after 10 frames (1.25 s).

check(TweenLoopType.PingPong == 2 and TweenLoopType.None == 0, "the loop types")
local button = Object.Instantiate(buttonPrefab)
local scale = button:GetComponent("TweenScaleBehaviour")
local move = button:GetComponent("TweenPositionBehaviour")
check(scale:GetTweenName() == "press" and scale.m_Duration == 0.5, "configured from the template")
scale:SetDuration(1)
scale:SetDelayTime(0.25)
check(scale:GetDuration() == 1 and scale:GetDelayTime() == 0.25 and scale:GetLength() == 1.25, "timing")
scale:SetFromScale(Vector3(1, 1, 1))
scale:SetToScale(Vector3(0.5, 0.5, 0.5))

finished = {}
local screen = {name = "screen"}
scale:RegisterTweenFinishEvent(screen, function(t) finished[#finished + 1] = t end)
extra = 0
local function count() extra = extra + 1 end
scale.TweenFinishEvent:Add(count)
scale.TweenFinishEvent:Add(function() extra = extra + 10 end)
scale.TweenFinishEvent:Remove(count)
scale:PlayForward()
check(button.transform.localScale.x == 1, "the start state at once")

move:SetFromPosition(Vector3(0, 0, 0))
move:SetToPosition(Vector3(4, 0, 0))
move:SetDuration(0.5)
move:SetDelayTime(0)
move:PlayRevert()
check(button.transform.localPosition.x == 4, "revert starts at the to position")

local spinner = button.transform:Find("Spinner"):GetComponent("UIRotationBehaviour")
check(spinner.m_Speed == -90, "the spinner's speed")
says(function() scale:UnknownThing() end, "UnknownThing")

function afterFrames()
    check(near(button.transform.localScale.x, 0.5), "scaled: " .. button.transform.localScale.x)
    check(#finished == 1 and finished[1] == screen and extra == 10, "one report, the table and the event")
    check(button.transform.localPosition.x == 0, "moved back")
    check(near(spinner.transform.localEulerAngles.z, 360 - 112.5, 0.01), "spun: " .. spinner.transform.localEulerAngles.z)
    move:UnRegisterTweenFinishEvent(nil, count)
    scale:Stop(true)
    check(button.transform.localScale.x == 1, "reset")
end
