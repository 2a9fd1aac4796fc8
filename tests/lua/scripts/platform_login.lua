-- The platform services reached by name from a script, through the desktop
-- SDK stand-in and against the platform peer. `start()` asks for the SDK
-- login; the runner steps frames until `done` is true. Each check that fails
-- raises; the runner reports the error.
local function check(cond, what) if not cond then error("check failed: " .. what, 2) end end

calls = {}
local function note(s) calls[#calls + 1] = s end

local pm = PlatformManager.GetInstance()
check(PlatformManager.GetInstance() == pm, "PlatformManager is one instance")
check(PlatformType.Android == 3 and PlatformType.Editor == 0, "PlatformType values")
check(pm:GetPlatformType() == PlatformType.Windows and pm:IsWindows() and not pm:IsAndroid(), "profile questions")
check(pm:GetSystemName() == "Windows", "system name")
check(pm:GetClientVersion() == "3.1" and pm:GetSystemVersion() == "9", "native versions")
check(pm:GetAppChannel() == "windows" and pm:GetAppGame() == "", "values before the init reply")
check(pm:GetDeviceToken() == nil, "no device token yet")
pm:SetSubGameId("s0")
check(pm:GetSubGameId() == "s0", "sub-game id is writable")
check(pm:GetPlatformInitUrl():match("^http://127%.0%.0%.1:%d+/passport/vorn/client/profile$"), "init address")

LoginManager = {
  UpdateLoadingDlg = function(self, what) check(self == LoginManager, "self") note("UpdateLoadingDlg " .. what) end,
  SetServerAddress = function(self, addr) note("SetServerAddress " .. addr) end,
  OnLoginResult = function(self, passport, token)
    note("OnLoginResult " .. passport)
    check(token == "tk1", "platform token")
    check(pm:IsSdkLogin() and pm:GetSdkUid() == "script-uid" and pm:GetSubGameId() == "7", "kept login")
    pm:DoQuestProductListFromPlatform(passport, "role1", "5")
  end,
}
ShopManager = {
  Init = function(self, reply)
    note("Init " .. reply.products[1].id)
    pm:DoGetQuestionReceive("42", "title")
  end,
}
GmManager = {
  ShowQuestionContent = function(self, reply)
    note("ShowQuestionContent " .. reply.replies[1].content)
    done = true
  end,
}

function start()
  pm:SdkLogin(false)
  check(not pm:IsSdkLogin(), "a new native login forgets the old one")
end
