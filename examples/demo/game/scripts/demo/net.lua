-- The game-server connection: connect the Logic session, exchange keys,
-- switch both directions to RC4 (MPPC decompression downstream), then send
-- a few records built with OctetsStream and parse the answers.
local log = LogManager.GetInstance()
local M = {}
local manager  -- made once LuaProtocolManager exists: the manager reads it when it is made
local upKey, downKey
local items = 0
local onDone

local function say(fmt, ...) log:LogDebug("demo: " .. string.format(fmt, ...)) end

local function randomKey()
    local t = {}
    for i = 1, 16 do t[i] = string.char(math.random(0, 255)) end
    return table.concat(t)
end

local function send(kind, build)
    local os = Authc.OctetsStream()
    build(os)
    manager:Send(AuthcSessionType.Logic, Authc.Protocol(kind, os:Octets()))
end

LuaProtocolManager = {}

function LuaProtocolManager:OnConnected(kind)
    say("connected to the game server (session kind %d); sending our session keys", kind)
    upKey, downKey = randomKey(), randomKey()
    -- The demo's key exchange: the client picks both session keys and sends
    -- them in one record; the server acknowledges in the clear. (A real game
    -- would wrap them with the server's public key.)
    send("Peer.Key", function(os)
        os:MarshalOctets(AuthcManager.StringToOctets(upKey))
        os:MarshalOctets(AuthcManager.StringToOctets(downKey))
    end)
end

function LuaProtocolManager:DispatchProtocol(p)
    local kind = p.Type
    local is = Authc.OctetsStream(p.Data)
    if kind == "Peer.KeyAck" then
        local session = manager:GetSession(AuthcSessionType.Logic)
        local out = Authc.ARCFourSecurity()
        out:SetParameter(AuthcManager.StringToOctets(upKey))
        local inn = Authc.DecomARC4Scurity()
        inn:SetParameter(AuthcManager.StringToOctets(downKey))
        manager:SetOutSecurity(session, out)
        manager:SetInSecurity(session, inn)
        say("keys acknowledged: RC4 both ways from now on, MPPC-compressed replies")
        send("Demo.Hello", function(os) os:MarshalString("newcomer") end)
        send("Demo.Echo", function(os) os:MarshalString("hello, game server") end)
        send("Demo.Inventory", function(os) end)
    elseif kind == "Demo.Welcome" then
        local text = is:UnmarshalString()
        local online = is:UnmarshalInt32()
        is:UnmarshalInt64()
        say("received Demo.Welcome: '%s', %d players online", text, online)
    elseif kind == "Demo.Echo" then
        say("received Demo.Echo: '%s'", is:UnmarshalString())
    elseif kind == "Demo.Item" then
        local id = is:UncompactUInt32()
        local name = is:UnmarshalString()
        local count = is:UnmarshalShort()
        items = items + 1
        say("received Demo.Item #%d: %s x%d", id, name, count)
        if items == 3 and onDone then
            local done = onDone
            onDone = nil
            done()
        end
    else
        say("received a record of type %s (%d bytes)", kind, p.Data.Length)
    end
end

function LuaProtocolManager:OnDisconnet(info)
    say("disconnected (%s)", tostring(info and info.failType))
end

function LuaProtocolManager:ExceptionProcess(err)
    log:LogError(string.format("demo: network error %s: %s", tostring(err.code), tostring(err.message)))
end

function M.Start(host, port, done)
    onDone = done
    manager = AuthcManager.GetInstance()
    say("connecting the Logic session to %s:%d", host, port)
    manager:Connect(AuthcSessionType.Logic, host, port)
end

return M
