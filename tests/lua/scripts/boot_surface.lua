-- The script surface of the log, the boot components and the resource
-- manager, reached by name. Each check that fails raises; the runner reports
-- the error.
local function check(cond, what) if not cond then error("check failed: " .. what, 2) end end

local log = LogManager.GetInstance()
check(LogManager.GetInstance() == log, "LogManager is one instance")
log:LogDebug("surface: debug line")
log:SetLogLevel(LogLevel.Error)
log:LogDebug("surface: silenced")
log:SetLogLevel(0)

check(LuaManager.GetInstanceNotCreate() ~= nil, "LuaManager exists while scripts run")
check(LuaManager.GetInstance().mLuaMain == "frameworks.luamain", "main module name")

local gm = GameManager.GetInstance()
local gb = gm:GetGameBehaviour()
check(gb ~= nil, "GameBehaviour found")
check(gb.mGCInterval == 1.0, "mGCInterval defaults to 1")
gb.mGCInterval = 0.5
check(gb.mGCInterval == 0.5, "mGCInterval is writable")
check(gb.mBGMVolume == 1.0 and gb.mSoundVolume == 1.0, "volumes default to 1")
check(gm:GetGameObject().name == "GameManager", "root object")
check(gm:GetUiCamera().name == "Camera", "UI camera")
check(math.abs(gm:GetDevHeightSize() - 13.34) < 1e-5, "design height")

local rm = ResourceManager.GetInstance()
local text = rm:LoadAssetSyncAtPath("Data/Hello", "hello.txt")
check(text ~= nil and text.text == "hello world", "sync load of a text object")
local record = rm:GetGameAsset("data/hello")
check(record.refUseCnt == 1 and record.status == GameAssetStatus.Ready, "record counted and ready")
check(record:ContainsAsset("hello.txt") and record:ContainsAsset(text), "record holds the object")
rm:UnloadAsset(text)
check(rm:GetGameAsset("data/hello") == nil, "last release drops the record")
check(GameUtils.IsNull(text) and GameUtils.IsNull(nil), "a closed pack's object is gone")
check(not GameUtils.IsNull(gb), "a live component is not null")
check(GameUtils.DecryptText("69LpbpQV5nQV8Z3Je+N1nKDzOcPjJ/uSUj/yG8PS2+U=") == 'return "hello from openssl"\n', "DecryptText")
check(not pcall(GameUtils.DecryptText, "***"), "bad cipher text raises")

local source, name = rm:LoadLuaScript("frameworks/luamain.txt")
check(name == "luamain.txt" and source:find("GameInit"), "LoadLuaScript returns text and name")
check(rm:LuaAssetCustomLoader("no.such.module") == nil, "loader returns nil for a missing module")

local ok, err = pcall(rm.LoadAssetSyncAtPath, rm, {}, "x")
check(not ok and err:find("LoadAssetSyncAtPath") and err:find("#2") and err:find("table"), "bad argument is named: " .. tostring(err))

-- LuaDebugTool: properties of a host object (its bases' too), list and
-- dictionary entries, member lookup by name.
local infos = LuaDebugTool.getUserDataInfo(gb)
local byName = {}
for _, i in ipairs(infos) do byName[i.name] = i end
check(byName.mGCInterval and byName.mGCInterval.valueStr == "0.5" and byName.mGCInterval.isValue, "debug info of a field")
check(byName.gameObject and byName.gameObject.valueType == "GameObject" and not byName.gameObject.isValue, "debug info of a base property")
check(LuaDebugTool.getInsType({1, 2}) == "List" and LuaDebugTool.getInsType({a = 1}) == "KeyValue"
      and LuaDebugTool.getInsType(gb) == "None", "getInsType")
check(#LuaDebugTool.getListValues({"x", "y"}) == 2 and LuaDebugTool.getDictionaryValues({k = 1})[1].name == "k", "entries")
check(LuaDebugTool.SearchDataInfo(gb, "mGCInterval") == 0.5 and LuaDebugTool.SearchDataInfo(gb, "nope") == nil, "member by name")

-- Path helpers, the environment, the frame-rate overlay's counters.
check(Common.PathCombine("a/", "/b") == "a/b" and Common.PathCombine("a/") == "a" and Common.PathFormat("x\\y") == "x/y",
      "PathCombine and PathFormat")
check(Common.GetMD5("abc") == "900150983cd24fb0d6963f7d28e17f72", "GetMD5")
check(Common.GetAssetsOutterPath(true, true):find("^file:///") and Common.GetAssetsInnerPath(true, false):find("resources$"),
      "resource roots")
check(LuaManager.GetInstance().Env == _G, "Env is the global table")
gm:EnableDiplayInfo(true)
local fps = gm:GetGameObject():GetComponent("FpsDisplay")
fps.m_FPS = 30
fps.m_FrameCount = 3
check(fps.m_FPS == 30 and fps.m_FrameCount == 3 and fps.timePassed >= 0, "overlay counters read and write")
check(UpdateDlg.GetUnzipStr(0.5) ~= nil and not HttpDownload.IsFileExist("/no/such/file"), "update helpers")

-- The load runner on the root object runs a load when asked.
local runner = gm:GetGameObject():GetComponent("ResourceBehaviour")
local loaded = nil
runner:ExecuteLoadTask(LoadTask("data/hello", "hello.txt", function(obj) loaded = obj end))
check(rm.mLoadSceneTask.mStatus == TaskStatus.Finished, "the scene-load record is idle")

local seen = nil
gb:LoadUpdateAsset("version.txt", function(t) seen = t end, LoadUpdateAssetType.OnlyInner)
surfaceLoaded = function() return seen .. " " .. (loaded and loaded.text or "nothing") end
return true
