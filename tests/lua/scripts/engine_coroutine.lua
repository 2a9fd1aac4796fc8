-- Coroutine: Lua functions run as per-frame routines. The runner has ticked
-- one frame, sets `bundle` (a pack holding "hello.txt"), ticks frames and
-- calls the check functions below; `steps` records "tag@frame" with frames
-- counted from the start of this script.
local F0 = Time.frameCount
steps = {}
local function mark(tag) steps[#steps + 1] = tag .. "@" .. (Time.frameCount - F0) end

-- The first step runs at once, then one step per frame.
local a = Coroutine.Start(function()
    mark("a0")
    coroutine.yield()
    mark("a1")
    coroutine.yield(nil)
    mark("a2")
end)
check(#steps == 1 and a.running, "the first step ran inside Start")

-- A number waits that many seconds of game time.
Coroutine.Start(function()
    coroutine.yield(0.5)
    mark("b1")
end)

-- A request waits until the frame after it completed.
local request
Coroutine.Start(function()
    request = bundle:LoadAssetAsync("hello.txt")
    coroutine.yield(request)
    check(request.isDone and request.progress == 1 and request.asset.text == "hello", "the request is done")
    mark("c1")
end)

-- Another Coroutine: wait until it has ended.
Coroutine.Start(function()
    coroutine.yield(a)
    mark("g1")
end)

-- Nested: a coroutine started from a coroutine.
Coroutine.Start(function()
    local inner = Coroutine.Start(function()
        mark("n0")
        coroutine.yield()
        mark("n1")
    end)
    coroutine.yield(inner)
    mark("n2")
end)

-- Errors go to the error sink and end the coroutine.
failing = Coroutine.Start(function()
    coroutine.yield()
    error("boom in a coroutine")
end)
early = Coroutine.Start(function() error(System.Exception("early failure")) end)
check(not early.running, "an error in the first step ends it at once")
Coroutine.Start(function() coroutine.yield({}) end)

-- Owners: destroying the owner ends its coroutines; StopAll and Stop too.
owner = GameObject("Owner")
ownedCount = 0
owned = Coroutine.Start(function()
    while true do
        ownedCount = ownedCount + 1
        coroutine.yield()
    end
end, owner)
local other = GameObject("Other")
local count = 0
local s1 = Coroutine.Start(function() while true do count = count + 1 coroutine.yield() end end, other)
local s2 = Coroutine.Start(function() while true do count = count + 1 coroutine.yield() end end,
                           other:AddComponent("Camera"))
Coroutine.StopAll(other)
check(not s1.running and s2.running, "StopAll stops the coroutines of that object only")
Coroutine.StopAll(other:GetComponent(Camera))
check(not s2.running, "StopAll with a component")
stopped = 0
local st = Coroutine.Start(function() while true do stopped = stopped + 1 coroutine.yield() end end, nil)
st:Stop()
check(not st.running, "Stop")

-- Wrong kinds.
says(Coroutine.Start, "bad argument #1 to 'Coroutine.Start' (function expected, got number)", 5)
says(Coroutine.Start, "bad argument #2 to 'Coroutine.Start' (Component expected, got string)", print, "x")
local gone = GameObject("Gone")
GameObject.DestroyImmediate(gone)
says(Coroutine.Start, "GameObject has been destroyed", print, gone)

function afterOneFrame()
    check(ownedCount == 2, "the owned coroutine ran twice: " .. ownedCount)
    check(count == 2 and stopped == 1, "stopped coroutines do not run again")
    Object.Destroy(owner)
end
function afterTwoFrames()
    check(not failing.running and not a.running, "ended")
    check(ownedCount == 3 and owned.running, "runs in the frame its owner is destroyed in")
end
function afterThreeFrames()
    check(ownedCount == 3 and not owned.running, "its owner's destruction ended it")
end
return true
