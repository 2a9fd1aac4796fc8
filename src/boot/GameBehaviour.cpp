/*
 * Drives the game from its root object. Awake sets up the shell, and Start either begins the game
 * logic at once or hands over to the updater, which begins it when done. GameLogicStart brings up
 * Lua and runs the script's GameInit. From then on Update delivers network records and ticks the
 * script, and LateUpdate cleans up Lua at intervals. mGameLogicStarted gates Update, LateUpdate
 * and the exit work in OnDestroy.
 */
#include "boot/GameBehaviour.h"

#include <cmath>

#include "engine/assets/TextRequest.h"
#include "engine/core/Handle.h"
#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "net/AuthcManager.h"
#include "platform/PlatformManager.h"
#include "resources/ResourceManager.h"
#include "scripting/lua/LuaCall.h"
#include "scripting/LuaManager.h"
#include "shell/Common.h"
#include "shell/CrashReporter.h"
#include "shell/LogManager.h"
#include "shell/PlatformProfile.h"

namespace gs {

namespace {
// A static inside a function is built on first use, so the starter can be set without depending on
// the order in which statics are initialized.
GameBehaviour::UpdateStarter& Starter() {
    static GameBehaviour::UpdateStarter s;
    return s;
}
}  // namespace

void GameBehaviour::SetUpdateStarter(UpdateStarter starter) { Starter() = std::move(starter); }

void GameBehaviour::Awake() {
    PlatformManager& platform = PlatformManager::GetInstance();
    CrashReporter& reporter = CrashReporter::Get();
    reporter.SetDebugMode(false);
    reporter.Init(platform.GetCrashReporterId());
    reporter.EnableExceptionHandler();

    // Called for its side effect: the preference error sink looks the log up without creating it,
    // so the log must exist before the volumes are read below.
    LogManager::GetInstance();

    Application::SetTargetFrameRate(60);
    Application::SetRunInBackground(true);
    Application::SetSleepTimeout(-1);
    Application::SetDefaultConnectionLimit(50);

    mBGMVolume = Preferences::GetFloat("BGMVol", 1.0f);
    mSoundVolume = Preferences::GetFloat("SoundVol", 1.0f);

    if (platform.IsAndroid()) {
        InitDevResolution(0.8f);
    } else if (platform.IsIos() && platform.IsLowDevice()) {
        InitDevResolution(0.85f);
    }

    if (Profile::IsDevelopmentBuild()) Application::SetProfilerEnabled(true);

    if (platform.IsAndroid() || platform.IsIos()) mUpdateEnable = true;
}

// Scales the current resolution and rounds down: a width of 1334 at 0.85 gives 1133.9, so 1133. A
// second call would shrink the already reduced size again.
void GameBehaviour::InitDevResolution(float scale) {
    Resolution r = Screen::currentResolution();
    Screen::SetResolution(static_cast<int>(std::floor(static_cast<float>(r.width) * scale)),
                          static_cast<int>(std::floor(static_cast<float>(r.height) * scale)), true);
}

void GameBehaviour::Start() {
    if (!mUpdateEnable) {
        GameLogicStart();
        return;
    }
    if (!Starter()) {
        // Without an updater the game would wait for ever; say why and stop.
        LogManager::GetInstance().LogError("hot update is on for this profile but this build has no updater; quitting");
        Application::Quit(3);
        return;
    }
    // The update may finish after this object is gone. The handle then gives null and the finish
    // is dropped, where a captured this would dangle.
    Starter()([self = Handle<GameBehaviour>(this)] {
        if (GameBehaviour* alive = self.Get()) alive->GameLogicStart();
    });
}

// The flag is set last, so Update and LateUpdate stay idle until GameInit has returned. A root
// destroyed on the way leaves it unset.
void GameBehaviour::GameLogicStart() {
    if (mGameLogicStarted) return;
    ResourceManager::GetInstance();
    LuaManager& lua = LuaManager::GetInstance();
    mLuaEnv = lua.Env();
    lua.InitLuaMain();
    // The script may destroy the root at once, from its main chunk or from
    // "GameInit": the logic of a destroyed root never starts.
    if (IsDestroyed()) return;
    ReadScriptFunctions();
    CallRequired(mGameInit, "GameInit");
    if (IsDestroyed()) return;
    mGameLogicStarted = true;
}

// Runs after the main script has been loaded, since that defines these globals. The references are
// kept between frames, so after a script reload this has to run again.
void GameBehaviour::ReadScriptFunctions() {
    if (!mLuaEnv) return;
    mGameInit = lua::LuaRef::Global(mLuaEnv, "GameInit");
    mGameExit = lua::LuaRef::Global(mLuaEnv, "GameExit");
    mLuaTick = lua::LuaRef::Global(mLuaEnv, "LuaMainTick");
    mGamePause = lua::LuaRef::Global(mLuaEnv, "GamePause");
    mGameResume = lua::LuaRef::Global(mLuaEnv, "GameResume");
}

// For the functions a main script must have, GameInit and GameExit: a missing one is logged. The
// tick, pause and resume functions are optional and are skipped without a word.
void GameBehaviour::CallRequired(const lua::LuaRef& fn, const char* name) {
    if (fn.IsNil()) {
        LogManager::GetInstance().LogError(std::string("main script defines no function ") + name + "; call skipped");
        return;
    }
    lua::Call(mLuaEnv, fn);
}

void GameBehaviour::Update() {
    if (!mGameLogicStarted) return;
    // Records are delivered before the tick, so the script's tick already sees what they changed
    // this frame.
    Authc::AuthcManager::GetInstance().Run();
    if (IsDestroyed()) return;  // a delivered record's handler destroyed the root
    if (!mLuaTick.IsNil()) {
        // The script gets the frame time in milliseconds: 0.02 seconds arrives as about 20.
        lua::CallFromHost(mLuaEnv, mLuaTick, static_cast<double>(Time::deltaTime()) * 1000.0);
        LuaManager::GetInstance().CheckBreakPoint();
    }
}

void GameBehaviour::LateUpdate() {
    if (!mGameLogicStarted) return;
    float now = Time::time();
    // The time is noted before the clean-up, and the next one waits until more than mGCInterval
    // has passed since then.
    if (now - mLastGCTime > mGCInterval) {
        mLastGCTime = now;
        if (mLuaEnv) LuaManager::GetInstance().CleanUp();
    }
}

void GameBehaviour::OnApplicationPause(bool paused) {
    const lua::LuaRef& fn = paused ? mGamePause : mGameResume;
    if (!fn.IsNil()) lua::Call(mLuaEnv, fn);
}

void GameBehaviour::OnDestroy() {
    if (!mGameLogicStarted) return;
    // GameExit runs before the network is closed, so the script's last code comes ahead of the
    // disconnect.
    CallRequired(mGameExit, "GameExit");
    Authc::AuthcManager::GetInstance().Close();
}

void GameBehaviour::LoadUpdateAsset(const std::string& fileName, LoadUpdateAssetCallBack finishCallBackFunc,
                                    LoadUpdateAssetType luat) {
    StartCoroutine(ExecuteLoadVersionTask(fileName, std::move(finishCallBackFunc), luat));
}

// The parameters are taken by value because the coroutine outlives the call that started it, and
// references could dangle after the first wait. The candidate paths are tried in order up to the
// first that loads without error. If the first fails and the second loads, the second's text is
// delivered; if all fail, the callback gets nullopt.
Routine GameBehaviour::ExecuteLoadVersionTask(std::string fileName, LoadUpdateAssetCallBack finishCallBackFunc,
                                              LoadUpdateAssetType luat) {
    std::shared_ptr<TextRequest> request;
    for (const std::string& path : Common::ResourceReadOrder(fileName, luat, true)) {
        request = TextRequest::Get(path);
        co_await *request;
        if (request->error().empty()) break;
    }
    bool ok = request->error().empty() && request->IsDone();
    if (finishCallBackFunc) {
        if (ok) {
            finishCallBackFunc(request->text());
        } else {
            finishCallBackFunc(std::nullopt);
        }
    }
}

}  // namespace gs
