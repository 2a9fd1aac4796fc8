#pragma once
// The root component of the shell. It turns the engine's lifecycle into the
// life of the game: device settings at creation, the hot update, the start of
// the Lua environment and its main script, then every frame the network run
// and the script's tick, a periodic clean-up step, and the script's pause,
// resume and exit hooks.
//
// States: created -> (updating) -> running -> ended. Nothing reaches the
// scripts before "GameInit" has been called.
#include <functional>
#include <optional>
#include <string>

#include <lua.hpp>

#include "boot/LoadUpdateAssetType.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "scripting/lua/LuaRef.h"

namespace gs {

class GameBehaviour : public Component {
public:
    using LoadUpdateAssetCallBack = std::function<void(std::optional<std::string>)>;
    // Runs the hot update and calls `finish` once, on the main thread, when
    // it has ended.
    using UpdateStarter = std::function<void(std::function<void()> finish)>;

    static constexpr std::string_view kTypeName = "GameBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate | kLateUpdate; }

    // Reads an update file asynchronously; the callback runs in a later frame
    // with the file's text, or with nothing when it could not be read.
    void LoadUpdateAsset(const std::string& fileName, LoadUpdateAssetCallBack finishCallBackFunc,
                         LoadUpdateAssetType luat);
    // Creates the resource manager and the Lua environment, runs the main
    // script and calls its "GameInit".
    void GameLogicStart();
    // Takes the main script's five global functions again (at the start, and
    // after a reload of the main script redefined them).
    void ReadScriptFunctions();
    // Sets the resolution to floor(width * scale) by floor(height * scale).
    void InitDevResolution(float scale);

    bool IsGameLogicStarted() const { return mGameLogicStarted; }
    bool IsUpdateEnabled() const { return mUpdateEnable; }

    // Installs what runs the hot update on profiles that have it.
    static void SetUpdateStarter(UpdateStarter starter);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Script-visible fields.
    float mGCInterval = 1.0f;
    float mBGMVolume = 1.0f;
    float mSoundVolume = 1.0f;
    static inline float mLastGCTime = 0.0f;

private:
    Routine ExecuteLoadVersionTask(std::string fileName, LoadUpdateAssetCallBack finishCallBackFunc,
                                   LoadUpdateAssetType luat);
    // Calls a main-script function, or writes one error line when a required
    // one is missing.
    void CallRequired(const lua::LuaRef& fn, const char* name);

    lua_State* mLuaEnv = nullptr;
    lua::LuaRef mGameInit, mGameExit, mLuaTick, mGamePause, mGameResume;
    bool mUpdateEnable = false;
    bool mGameLogicStarted = false;
};

}  // namespace gs
