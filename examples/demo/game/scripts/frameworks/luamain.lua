-- The demo's main module. It tells, line by line, what the shell does for a
-- game: the hot update that ran before this script, the platform login, the
-- game-server connection with its key exchange and records, a screen bound to
-- a Lua module, a scene load, and the exit.
local log = LogManager.GetInstance()
local login = require "demo.login"
local net = require "demo.net"
local screen = require "demo.screen"

local elapsed = 0
local step = "start"

local function say(fmt, ...) log:LogDebug("demo: " .. string.format(fmt, ...)) end

function GameInit()
    local news = require "demo.news"
    say("the game logic starts; the scripts loaded are those of %s", news.version)
    say("news of the day: %s", news.text)
    -- The package's version file, then the writable one the hot update wrote.
    local gb = GameManager.GetInstance():GetGameBehaviour()
    local function versionOf(text) return text and text:match("<versionstring>(.-)</versionstring>") end
    gb:LoadUpdateAsset("version.txt", function(packaged)
        gb:LoadUpdateAsset("version.txt", function(installed)
            if versionOf(installed) then
                say("the hot update took the files from %s (the package) to %s before this script ran",
                    versionOf(packaged) or "?", versionOf(installed))
            else
                say("no hot update ran: the files are the package's %s", versionOf(packaged) or "?")
            end
        end, LoadUpdateAssetType.OnlyOutter)
    end, LoadUpdateAssetType.OnlyInner)

    step = "login"
    login.Start(function(host, port)
        step = "connect"
        net.Start(host, port, function()
            step = "screen"
            screen.Start(function()
                step = "done"
                say("all done; asking the shell to quit")
                GameManager.GetInstance():GameExit()
            end)
        end)
    end)
end

function LuaMainTick(ms)
    elapsed = elapsed + ms
    if elapsed > 60000 and step ~= "done" then
        log:LogError("demo: stuck at step '" .. step .. "' after 60 s; quitting")
        step = "done"
        GameManager.GetInstance():GameExit()
    end
end

function GameExit()
    say("GameExit: %.1f s of game time, last step '%s'", elapsed / 1000, step)
end
