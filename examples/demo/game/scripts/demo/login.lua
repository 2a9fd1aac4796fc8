-- Platform login: the native SDK login (the desktop stand-in answers), then
-- the platform's init and login requests; the shell reports the result to
-- the table "LoginManager".
local log = LogManager.GetInstance()
local M = {}
local address = nil
local onReady = nil

LoginManager = {}

function LoginManager:UpdateLoadingDlg(what)
    log:LogDebug("demo: the SDK account arrived; the platform login runs (" .. tostring(what) .. ")")
end

function LoginManager:SetServerAddress(addr)
    address = addr
    log:LogDebug("demo: the platform names the game server " .. addr)
end

function LoginManager:OnLoginResult(passport, token)
    log:LogDebug("demo: logged in to the platform as passport " .. tostring(passport))
    local host, port = address:match("^(.+):(%d+)$")
    if onReady then onReady(host, tonumber(port)) end
end

function LoginManager:OnNeedDownLoad()
    log:LogDebug("demo: the platform says a new app package exists")
end

function M.Start(ready)
    onReady = ready
    log:LogDebug("demo: asking the native SDK to log in")
    PlatformManager.GetInstance():SdkLogin(false)
end

return M
