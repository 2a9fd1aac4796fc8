-- A login-like exchange with the game-server peer: key RC4 both ways, send a
-- record built with an OctetsStream, parse the compressed, enciphered echo.
local up, down = "\1\2\3\4\5", "\9\8\7"

events = {}
reply = nil

local function key(bytes) return Authc.Octets(bytes, #bytes) end
local function manager() return AuthcManager.GetInstance() end

LuaProtocolManager = {}

function LuaProtocolManager:OnConnected(ast)
  assert(self == LuaProtocolManager)
  table.insert(events, "connected " .. ast)
  local os = Authc.OctetsStream()
  os:MarshalOctets(key(up))
  os:MarshalOctets(key(down))
  local p = Authc.Protocol()
  p.Type = "Peer.Key"
  p.Data = os:Octets()
  manager():Send(AuthcSessionType.Logic, p)
end

function LuaProtocolManager:DispatchProtocol(p)
  table.insert(events, "dispatch " .. p.Type)
  if p.Type == "Peer.KeyAck" then
    local m = manager()
    local s = m:GetSession(AuthcSessionType.Logic)
    local out = Authc.ARCFourSecurity()
    out:SetParameter(key(up))
    local inn = Authc.DecomARC4Scurity()
    inn:SetParameter(key(down))
    m:SetOutSecurity(s, out)
    m:SetInSecurity(s, inn)
    local os = Authc.OctetsStream()
    os:MarshalString("h\xC3\xA9llo")
    os:CompactUInt32(300)
    os:MarshalInt32(-2)
    os:MarshalString(string.rep("abc", 200))  -- something for the compressor to work on
    local q = Authc.Protocol()
    q.Type = "Game.Hello"
    q.Data = os:Octets()
    m:Send(AuthcSessionType.Logic, q)
  elseif p.Type == "Game.Hello" then
    local is = Authc.OctetsStream(p.Data)
    reply = { is:UnmarshalString(), is:UncompactUInt32(), is:UnmarshalInt32(), #is:UnmarshalString() }
    local ok, err = pcall(function() return is:UnmarshalInt32() end)
    reply[5] = tostring(err)
  end
end

function LuaProtocolManager:OnDisconnet(t)
  table.insert(events, "disconnect " .. t.failType)
end

function LuaProtocolManager:ExceptionProcess(e)
  table.insert(events, "error " .. e.code .. " " .. e.message)
end

function connect(host, port)
  manager():Connect(AuthcSessionType.Logic, host, port, true)
end
