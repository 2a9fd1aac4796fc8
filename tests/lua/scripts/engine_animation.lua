-- The animation module from a script: the random source, curves, an
-- animator, a clip animation, a particle system and a light on the objects
-- the runner made from `fxPrefab`. The runner steps 0.125 s frames and
-- calls afterFrames() after 4 (half a second).

-- Random: two integers give an integer below max, anything else a float.
Random.InitState(42)
local first = {Random.Range(0, 10), Random.Range(0.0, 1.0), Random.value}
Random.InitState(42)
check(Random.Range(0, 10) == first[1] and Random.Range(0.0, 1.0) == first[2], "a seed repeats the draws")
for _ = 1, 200 do
    local i = Random.Range(3, 6)
    check(math.type(i) == "integer" and i >= 3 and i < 6, "integer range: " .. i)
    local f = Random.Range(2, 2.5)
    check(math.type(f) == "float" and f >= 2 and f <= 2.5, "float range: " .. f)
end
check(Random.Range(5, 5) == 5 and Random.Range(7, 2) == 7, "an empty integer range gives min")

local curve = AnimationCurve({Keyframe(0, 0, 2, 2), Keyframe(1, 2, 2, 2)})
check(near(curve:Evaluate(0.5), 1) and curve.length == 2, "a curve")
curve:AddKey(2, 2)
check(#curve.keys == 3 and curve.keys[3].time == 2, "keys")
check(near(AnimationCurve.Linear(0, 0, 4, 8):Evaluate(1), 2), "a line")

fx = Object.Instantiate(fxPrefab)
local animator = fx:GetComponent("Animator")
check(animator:GetCurrentAnimatorStateInfo(0):IsName("Idle"), "default state")
check(animator:Play("Walk") and not animator:Play("Fly"), "states by name")
check(animator:GetCurrentAnimatorClipInfo(0)[1].clip.name == "walk", "the clip playing on layer 0")
check(Animator.StringToHash("Walk") == animator:GetCurrentAnimatorStateInfo(0).shortNameHash, "hashes")

local anim = fx:GetComponent("Animation")
check(not anim.isPlaying and anim:GetClipCount() == 1, "not playing yet")
check(anim:Play("bob") and anim:IsPlaying("bob"), "play by name")

ps = fx:GetComponent("ParticleSystem")
check(ps.isPlaying and ps.maxParticles == 50 and ps.simulationSpace == ParticleSystemSimulationSpace.Local, "system")
ps.startColor = Color(1, 0, 0, 1)
local light = fx:GetComponent("Light")
light.color = Color(0, 1, 0, 0.5)
check(light.color == Color(0, 1, 0, 0.5), "light colour")

function afterFrames()
    check(ps.particleCount == 4, "emitted: " .. ps.particleCount)
    local parts = ps:GetParticles()
    check(#parts == 4 and parts[1].startColor == Color(1, 0, 0, 1), "the particles")
    parts[1].remainingLifetime = 0
    parts[2].velocity = Vector3(0, 0, 0)
    ps:SetParticles(parts)
    check(ps.particleCount == 3, "one killed")
    check(near(animator:GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5), "walked half way")
    check(near(fx.transform.localPosition.y, 1), "bobbed: " .. fx.transform.localPosition.y)
    anim:Stop()
    ps:Stop()
    check(not anim.isPlaying and not ps.isPlaying, "stopped")
end
