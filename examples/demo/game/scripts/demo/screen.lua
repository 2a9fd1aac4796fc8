-- A screen from a template, bound to a Lua module through LuaBehaviour, then
-- a scene load that reports its progress and replaces the screen.
local log = LogManager.GetInstance()
local M = {}

local function say(fmt, ...) log:LogDebug("demo: " .. string.format(fmt, ...)) end

function M.Start(done)
    local rm = ResourceManager.GetInstance()
    say("loading the lobby screen from its template")
    rm:CreateGameObject("ui/lobby", "Lobby", function(go)
        if not go then
            log:LogError("demo: the lobby template did not load")
            return done()
        end
        say("the lobby screen '%s' is in the scene", go.name)
        say("loading the scene 'Arena'")
        local last = -1
        rm:LoadScene("scenes/arena", "Arena", function(finished, progress)
            if finished then
                say("scene load finished (progress %.1f)", progress)
                done()
            elseif progress ~= last then
                last = progress
                say("scene load progress %.1f", progress)
            end
        end)
    end)
end

return M
