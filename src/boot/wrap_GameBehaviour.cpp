/*
 * Binds the boot classes to Lua: the root component with its enumeration and two small components,
 * and the singleton that finds the scene's roots. A script typically starts at GameManager, takes
 * the GameBehaviour from it and calls that object's methods. Fields are bound by member pointer,
 * so the names given here are what scripts depend on.
 */
#include <functional>
#include <optional>
#include <string>

#include "boot/FpsDisplay.h"
#include "boot/EternalObject.h"
#include "boot/GameBehaviour.h"
#include "boot/GameManager.h"
#include "boot/Wraps.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"

namespace gs {

void RegisterGameBehaviour(lua_State* L) {
    lua::EnumBuilder<LoadUpdateAssetType>(L, "LoadUpdateAssetType")
        .Value("OnlyInner", LoadUpdateAssetType::OnlyInner)
        .Value("OnlyOutter", LoadUpdateAssetType::OnlyOutter)
        .Value("AllAsset", LoadUpdateAssetType::AllAsset);
    // The lambda takes the file name and callback by value. The callback runs in a later frame,
    // after this call has returned, so it is moved on as an owned object and not passed as a
    // reference to a local.
    lua::ClassBuilder<GameBehaviour>(L, GameBehaviour::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("LoadUpdateAsset",
                [](GameBehaviour& g, std::string fileName, std::function<void(std::optional<std::string>)> cb,
                   LoadUpdateAssetType luat) { g.LoadUpdateAsset(fileName, std::move(cb), luat); })
        .Method("GameLogicStart", &GameBehaviour::GameLogicStart)
        .Method("InitDevResolution", &GameBehaviour::InitDevResolution)
        .Field("mBGMVolume", &GameBehaviour::mBGMVolume)
        .Field("mSoundVolume", &GameBehaviour::mSoundVolume)
        .Field("mGCInterval", &GameBehaviour::mGCInterval);
    lua::ClassBuilder<FpsDisplay>(L, FpsDisplay::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("fpsMeasuringDelta", &FpsDisplay::fpsMeasuringDelta)
        .Field("timePassed", &FpsDisplay::timePassed)
        .Field("m_FrameCount", &FpsDisplay::m_FrameCount)
        .Field("m_FPS", &FpsDisplay::m_FPS);
    // Adds no members of its own; scripts reach only what the two bases offer.
    lua::ClassBuilder<EternalObject>(L, EternalObject::kTypeName).Base<Component>().Base<Object>();
}

void RegisterGameManager(lua_State* L) {
    // GameManager is no component, so it names no base and is bound as a singleton. Its getters
    // can return null when a root was not found.
    lua::ClassBuilder<GameManager>(L, "GameManager")
        .Singleton()
        .Method("GetGameBehaviour", &GameManager::GetGameBehaviour)
        .Method("GetGameObject", &GameManager::GetGameObject)
        .Method("GetUiCamera", &GameManager::GetUiCamera)
        .Method("GetUISystem", &GameManager::GetUISystem)
        .Method("GetUICanvas", &GameManager::GetUICanvas)
        .Method("GetDevWidthSize", &GameManager::GetDevWidthSize)
        .Method("GetDevHeightSize", &GameManager::GetDevHeightSize)
        .Method("EnableDiplayInfo", &GameManager::EnableDiplayInfo)
        .Method("GameExit", &GameManager::GameExit);
}

}  // namespace gs
