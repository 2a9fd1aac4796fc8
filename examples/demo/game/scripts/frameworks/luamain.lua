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
    GameManager.GetInstance():GetGameBehaviour():LoadUpdateAsset("version.txt", function(text)
        if text then
            say("the installed version file says %s", text:match("<versionstring>(.-)</versionstring>") or "?")
        else
            say("no installed version file: this run made no hot update")
        end
    end, LoadUpdateAssetType.OnlyOutter)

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
