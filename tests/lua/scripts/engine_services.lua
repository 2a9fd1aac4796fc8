-- Time, Screen, SystemInfo, PlayerPrefs, Debug and Application, reached by
-- name. The runner sets `host` to what the C++ side sees (frame time,
-- frame count, data directory) and checks the effects afterwards.

-- Time.
check(near(Time.deltaTime, host.deltaTime) and near(Time.deltaTime, 1 / 60), "deltaTime")
check(Time.time == host.time and Time.frameCount == host.frameCount, "time and frameCount")
check(Time.realtimeSinceStartup >= 0, "realtimeSinceStartup")
check(math.type(Time.frameCount) == "integer", "frameCount is an integer")
says(function() Time.deltaTime = 1 end, "cannot set read-only property 'deltaTime' of Time")
check(Time.noSuchMember == nil, "an unknown static reads as nil")

-- Screen.
check(Screen.width == 1080 and Screen.height == 1920 and Screen.dpi > 0, "size and dpi")
check(Screen.safeArea == Rect(0, 0, 1080, 1920), "safeArea is a Rect")
local res = Screen.currentResolution
check(res.width == 1080 and res.height == 1920 and tostring(res) == "1080 x 1920 @ 60Hz", "currentResolution")
Screen.SetResolution(720, 1280, false)
check(Screen.width == 720 and Screen.height == 1280 and not Screen.fullScreen, "SetResolution")
Screen.fullScreen = true
check(Screen.fullScreen and Screen.width == 720, "fullScreen is writable")
Screen.sleepTimeout = SleepTimeout.NeverSleep
check(Screen.sleepTimeout == -1, "sleepTimeout")
says(Screen.SetResolution, "bad argument #1 to 'Screen.SetResolution' (number expected, got string)", "wide", 1, true)

-- SystemInfo.
check(SystemInfo.deviceModel == "gameshell headless", "deviceModel")
local id = SystemInfo.deviceUniqueIdentifier
check(#id == 32 and id:match("^[0-9a-f]+$") and SystemInfo.deviceUniqueIdentifier == id, "deviceUniqueIdentifier")
deviceId = id
check(#SystemInfo.operatingSystem > 0 and SystemInfo.processorCount >= 1, "operatingSystem, processorCount")
check(SystemInfo.systemMemorySize > 0, "systemMemorySize")

-- PlayerPrefs.
PlayerPrefs.SetInt("level", 5)
PlayerPrefs.SetFloat("volume", 0.25)
PlayerPrefs.SetString("name", "hero")
check(PlayerPrefs.GetInt("level") == 5 and PlayerPrefs.GetFloat("volume") == 0.25, "GetInt, GetFloat")
check(PlayerPrefs.GetString("name") == "hero" and PlayerPrefs.HasKey("name"), "GetString, HasKey")
check(PlayerPrefs.GetInt("missing") == 0 and PlayerPrefs.GetInt("missing", 7) == 7, "defaults")
check(PlayerPrefs.GetString("missing", "x") == "x" and PlayerPrefs.GetFloat("missing", 1.5) == 1.5, "more defaults")
PlayerPrefs.SetString("gone", "soon")
PlayerPrefs.DeleteKey("gone")
check(not PlayerPrefs.HasKey("gone"), "DeleteKey")
PlayerPrefs.Save()
says(PlayerPrefs.SetInt, "bad argument #2 to 'PlayerPrefs.SetInt' (number expected, got string)", "level", "x")
says(PlayerPrefs.SetInt, "bad argument #2 to 'PlayerPrefs.SetInt' (number has no integer representation)", "level", 1.5)
check(PlayerPrefs.GetInt("level") == 5, "a refused call changes nothing")

-- Debug.
Debug.Log("hello from a script")
Debug.LogWarning(42)
Debug.LogError(Vector3(1, 2, 3))
says(Debug.Log, "wrong number of arguments to 'Debug.Log'")

-- Application.
check(Application.persistentDataPath == host.dataDir, "persistentDataPath")
check(Application.platform == RuntimePlatform.WindowsPlayer and not Application.isEditor, "platform (the default target)")
check(not Application.isMobilePlatform, "isMobilePlatform")
Application.targetFrameRate = 30
Application.runInBackground = true
check(Application.targetFrameRate == 30 and Application.runInBackground, "targetFrameRate, runInBackground")
says(function() Application.targetFrameRate = "fast" end,
     "bad value for 'Application.targetFrameRate' (number expected, got string)")
says(function() Application.persistentDataPath = "/" end, "cannot set read-only property 'persistentDataPath'")
Application.Quit(3)
return true
