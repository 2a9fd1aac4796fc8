-- The fades, the particle movement and the main camera from a script, on
-- the objects the runner made from `cameraPrefab`, `coinsPrefab`, `cardPrefab`
-- (a sprite) and `heroPrefab` (a rigged character). It calls afterFrames() after 4 frames
-- of 0.125 s.

local cam = Object.Instantiate(cameraPrefab)
post = cam:GetComponent("PostEffect")
check(near(post.fadeInTime, 0.2) and near(post.fadeOutTime, 0.1) and post.fadeStart == 1, "PostEffect defaults")
check(post.brightness == 1 and post:IsKeepAlive(), "grade defaults")
post.fadeInTime = 0
local calledIn = false
post:FadeIn(function() calledIn = true end)
check(calledIn, "a fade of no length calls back at once")
post.brightness = 0.8
post.saturation = 0.5
post.contrast = 1.5
post:SetKeepAlive(false)
check(not post:IsKeepAlive(), "keepAlive")
post:DirectIn()
post:DirectOut()

ovr = cam:GetComponent("OVRScreenFadeBehaviour")
check(ovr.fadeInTime == 1.5 and ovr.fadeStart == 0, "OVR defaults")
ovr.fadeOutTime = 0.25
ovrDone = 0
ovr:FadeOut(function() ovrDone = ovrDone + 1 end)

local main = cam:GetComponent("MainCameraBehaviour")
local camera = cam:GetComponent("Camera")

local coins = Object.Instantiate(coinsPrefab)
mover = coins:GetComponent("ParticleMovementBehaviour")
check(near(mover.startFlyTime, 0.1), "startFlyTime default")
mover.startFlyTime = 0
mover.dist = Vector3(0, 500, 0)
mover.speed = AnimationCurve({Keyframe(0, 0.01), Keyframe(1, 0.01)})
check(near(mover.speed:Evaluate(0.5), 0.01), "the curve")
empty = 0
mover:SetFinishCallBack(function() empty = empty + 1 end)

local card = Object.Instantiate(cardPrefab)
tint = card:GetComponent("FadeColorBehaviour")
check(tint._hueOffset == 0, "offsets")
tint._hueOffset = 0.5
check(tint._hueOffset == 0.5, "offsets are writable")
tint:SetFaded(1)
tint:SetColor(Color(0, 1, 0, 1))
tint:SetFadeProg(false)
local mat = tint:GetMaterial()
check(mat:GetFloat("_FadeOver") == 1 and mat:GetColor("_FadeColor") == Color(0, 1, 0, 1), "the material")

local hero = Object.Instantiate(heroPrefab)
live = hero:GetComponent("Live2dFadeBehaviour")
rig = hero:GetComponent("CubismRenderController")

function afterFrames()
    check(near(main:GetOrthographicSize(), 6.67) and near(camera.orthographicSize, 6.67), "fitted")
    main:Resize()
    check(near(camera.orthographicSize, 3.335), "Resize")
    main:Resize(2)
    check(near(camera.orthographicSize, 13.34), "Resize(2)")
    main:ResizeBack(2)
    check(near(camera.orthographicSize, 6.67), "ResizeBack(2)")
    main:Revert()
    main:ResetAll()
    check(ovrDone == 1, "the fade out ended once: " .. ovrDone)
    check(empty == 4, "no particles: every frame " .. empty)
    check(tint:GetMaterial():GetFloat("_FadeOver") == 1, "held while the progress is off")
    tint:SkipFade()
    check(tint:GetMaterial():GetFloat("_FadeOver") == 0, "skipped")
    live:SetFaded(1.7)
    check(rig.FadeColor.a == 1, "clamped and written")
    live:SetColor(Color(1, 0, 0, 0))
    check(rig.FadeColor == Color(1, 0, 0, 1), "colour with the amount as alpha")
end
