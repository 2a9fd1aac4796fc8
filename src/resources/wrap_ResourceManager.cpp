/*
 * Makes the resource manager, its pack records, its load tasks and two status enums usable from
 * Lua scripts. Many bindings name a member directly, while lambdas choose between overloads, fill
 * in a default argument or turn an out parameter into a second result. Scripts work on the live
 * C++ objects: records and tasks are held by shared pointer, and the manager is reached as the
 * singleton. A script that writes a record's status or use count therefore changes what the
 * manager itself goes by.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "resources/ResourceManager.h"
#include "resources/Wraps.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"

namespace gs {

namespace {
using ObjectPtr = std::shared_ptr<Object>;
using MaybeName = std::optional<std::string>;
using Depends = std::optional<std::vector<std::string>>;
}  // namespace

void RegisterResourceManager(lua_State* L) {
    // The names are listed by hand, so a value added to the C++ enum stays unknown to scripts
    // until it is added here too.
    lua::EnumBuilder<GameAssetStatus>(L, "GameAssetStatus")
        .Value("Init", GameAssetStatus::Init)
        .Value("Load", GameAssetStatus::Load)
        .Value("Ready", GameAssetStatus::Ready)
        .Value("Decrept", GameAssetStatus::Decrept);
    lua::EnumBuilder<TaskStatus>(L, "TaskStatus")
        .Value("Start", TaskStatus::Start)
        .Value("Loading", TaskStatus::Loading)
        .Value("Finished", TaskStatus::Finished);

    // The factory only makes a record and does not enter it in the manager's registry;
    // AddGameAsset is a separate call. ContainsAsset and RemoveAsset each have a form for a name
    // and a form for an object under one script name.
    lua::ClassBuilder<GameAsset>(L, "GameAsset")
        .Factory([](std::string path) { return std::make_shared<GameAsset>(std::move(path)); })
        .Method("GetAsset", [](const GameAsset& a, MaybeName name) { return a.GetAsset(name); })
        .Method("AddAsset", &GameAsset::AddAsset)
        .Method("ContainsAsset", [](const GameAsset& a, std::string name) { return a.ContainsAsset(name); },
                [](const GameAsset& a, Object* obj) { return a.ContainsAsset(obj); })
        .Method("RemoveAsset", [](GameAsset& a, std::string name) { a.RemoveAsset(name); },
                [](GameAsset& a, Object* obj) { a.RemoveAsset(obj); })
        .Field("assetPath", &GameAsset::mAssetPath)
        .Field("assetBundle", &GameAsset::mAssetBundle)
        .Field("status", &GameAsset::mStatus)
        .Field("depends", &GameAsset::mDepends)
        .Field("refUseCnt", &GameAsset::mRefUseCnt);

    // Making a task does not list or start it: AddLoadTask and the behaviour's StartLoadTask are
    // separate steps. The asset name is fixed once the task exists, while path and callback stay
    // writable.
    lua::ClassBuilder<LoadTask>(L, "LoadTask")
        .Factory([](std::string path, MaybeName name, LoadTaskCallBack func) {
            // The arguments were taken by value, so moving them hands over this call's own copies.
            return std::make_shared<LoadTask>(std::move(path), std::move(name), std::move(func));
        })
        .Field("assetPath", &LoadTask::mAssetPath)
        .ReadOnlyField("assetName", &LoadTask::mAssetName)
        .Field("finishCallBackFunc", &LoadTask::mFinishCallBack);

    // The one scene-load record is the manager's, never made by a script: a
    // scene-load routine holds it until the load ends.
    lua::ClassBuilder<LoadSceneTask>(L, "LoadSceneTask")
        .Field("mStatus", &LoadSceneTask::mStatus)
        .Field("mScenePath", &LoadSceneTask::mScenePath)
        .Field("mSceneName", &LoadSceneTask::mSceneName)
        .Field("mProgressCallBack", &LoadSceneTask::mProgressCallBack);

    // There is no factory, so scripts cannot make a second manager. The mLoadSceneTask getter
    // spells out its reference return type because a lambda would otherwise return a copy, and
    // writes to it would miss the manager's record. LoadTaskFinishCallBack is static in C++, so
    // its lambda accepts the manager and ignores it.
    lua::ClassBuilder<ResourceManager>(L, "ResourceManager")
        .Singleton()
        .Property("mLoadSceneTask", [](ResourceManager& rm) -> LoadSceneTask& { return rm.GetLoadSceneTask(); })
        .Method("RegistLuaDisconnectHandle", &ResourceManager::RegistLuaDisconnectHandle)
        .Method("LoadAsset", &ResourceManager::LoadAsset)
        .Method("LoadScene", &ResourceManager::LoadScene)
        .Method("AddLoadTask", &ResourceManager::AddLoadTask)
        .Method("RemoveLoadTask", &ResourceManager::RemoveLoadTask)
        .Method("IsBusy", &ResourceManager::IsBusy)
        .Method("LoadTaskFinishCallBack", [](ResourceManager&, ObjectPtr) {})
        .Method("UnloadAsset", [](ResourceManager& rm, Object* obj) { rm.UnloadAsset(obj); })
        .Method("CreateGameObject",
                [](ResourceManager& rm, ObjectPtr obj) { return rm.CreateGameObject(obj); },
                [](ResourceManager& rm, std::string path, MaybeName name, CreateGameObjectCallBack func) {
                    // This form returns nothing to the script: the instance arrives through the
                    // callback. The form above, given a loaded object, returns its instance at
                    // once.
                    rm.CreateGameObject(path, name, std::move(func));
                })
        .Method("DestroyGameObject", &ResourceManager::DestroyGameObject)
        .Method("GetManifest", [](const ResourceManager& rm) { return rm.GetManifest(); })
        .Method("LoadManifest", &ResourceManager::LoadManifest)
        .Method("CleanAllForGc", &ResourceManager::CleanAllForGc)
        .Method("GetGameAsset", &ResourceManager::GetGameAsset)
        .Method("AddGameAsset", &ResourceManager::AddGameAsset)
        .Method("RemoveGameAsset", &ResourceManager::RemoveGameAsset)
        .Method("PrepareGameAsset", &ResourceManager::PrepareGameAsset)
        .Method("LoadAssetSyncAtPath", &ResourceManager::LoadAssetSyncAtPath)
        .Method("LoadAssetSyncInBundle",
                [](ResourceManager& rm, std::string path, MaybeName name) { return rm.LoadAssetSyncInBundle(path, name); },
                [](ResourceManager& rm, std::string path, MaybeName name, Depends deps) {
                    // A member pointer carries no default arguments, so the two-argument form
                    // above is written out to leave the dependencies empty, and this one passes
                    // the script's list.
                    return rm.LoadAssetSyncInBundle(path, name, deps);
                })
        .Method("LuaAssetCustomLoader", &ResourceManager::LuaAssetCustomLoader)
        // The out parameter comes back as a second result: text, name.
        .Method("LoadLuaScript", [](lua_State* S, ResourceManager& rm, std::string path) {
            std::string name;
            std::string text = rm.LoadLuaScript(path, name);
            // Push order is result order: a script writing "local text, name = ..." gets the
            // source first. For a missing script the text is an empty string, not nil.
            lua::Stack<std::string>::Push(S, text);
            lua::Stack<std::string>::Push(S, name);
            // The count must equal the number of pushes above.
            return lua::Pushed{2};
        });
}

}  // namespace gs
