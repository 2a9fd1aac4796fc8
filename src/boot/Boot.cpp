/*
 * Connects the modules below the game manager to it through callbacks, then builds the first
 * scene. RegisterAll has to run first: LoadFirstScene creates components by their type names, and
 * GameBehaviour takes its update starter and LuaManager its script registrar from there.
 * StartUpdate runs later, when a GameBehaviour with updating switched on starts. ReloadScripts
 * serves a running game, and StopWorkers ends the threads after the frame loop.
 */
#include "boot/Boot.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "boot/EternalObject.h"
#include "boot/FpsDisplay.h"
#include "boot/GameBehaviour.h"
#include "boot/GameManager.h"
#include "boot/ScriptSurface.h"
#include "effects/EffectsComponents.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/assets/SceneDocument.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/rig/RigComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/uikit/UIKitComponents.h"
#include "input/GameEventBehaviour.h"
#include "net/AuthcManager.h"
#include "platform/PlatformBehaviour.h"
#include "platform/PlatformManager.h"
#include "resources/ResourceBehaviour.h"
#include "scene/ButtonSound.h"
#include "scene/SceneComponents.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/LuaManager.h"
#include "ui/UIRoot.h"
#include "ui/WidgetComponents.h"
#include "shell/LogManager.h"
#include "update/UpdateDialogTemplates.h"
#include "update/UpdateDlg.h"
#include "update/UpdateErrDlg.h"
#include "update/UpdateManager.h"

namespace gs {

namespace {
// The update manager sits below the boot sequence: it gets the file reader,
// the UI root and the quit from here.
void StartUpdate(std::function<void()> finish) {
    UpdateManager& um = UpdateManager::GetInstance();
    // The loader looks the root component up on each request instead of capturing it, so a root
    // that has gone leaves no dangling pointer here. Without a root the callback still gets an
    // answer, nullopt, which is also what a failed read gives, so the update does not wait for a
    // reply that cannot come.
    um.SetAssetLoader([](const std::string& fileName, UpdateManager::LoadUpdateAssetCallBack done,
                         LoadUpdateAssetType luat) {
        if (GameBehaviour* gb = GameManager::GetInstance().GetGameBehaviour()) {
            gb->LoadUpdateAsset(fileName, std::move(done), luat);
        } else if (done) {
            done(std::nullopt);
        }
    });
    um.SetUIRoot([]() -> Transform* { return GameManager::GetInstance().GetUISystem(); });
    um.SetGameExit([] { GameManager::GetInstance().GameExit(); });
    um.SetClientVersion([] { return PlatformManager::GetInstance().GetClientVersion(); });
    // Start comes last, so that the loader, the UI root, the quit and the version source are in
    // place whenever the update first asks for them.
    um.Start(std::move(finish));
}
}  // namespace

// The callbacks installed here capture nothing and fetch their manager when they are called.
// Registering therefore does not create the game manager early, and a UI root that appears or
// changes later is still found.
void RegisterAll() {
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterRigComponents();
    RegisterUIComponents();
    RegisterUIKitComponents();
    RegisterAudioComponents();
    RegisterAnimationComponents();
    RegisterWidgetComponents();
    RegisterSceneComponents();
    RegisterEffectsComponents();
    ComponentRegistry::Register<GameBehaviour>();
    ComponentRegistry::Register<FpsDisplay>();
    ComponentRegistry::Register<EternalObject>();
    ComponentRegistry::Register<ResourceBehaviour>();
    ComponentRegistry::Register<LuaBehaviour>();
    ComponentRegistry::Register<EventTrigger>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Graphic>();
    ComponentRegistry::Register<EventSystem>();
    ComponentRegistry::Register<StandaloneInputModule>();
    ComponentRegistry::Register<GameEventBehaviour>();
    ComponentRegistry::Register<PlatformBehaviour>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<UpdateDlg>();
    ComponentRegistry::Register<UpdateErrDlg>();
    RegisterBuiltinUpdateDialogs();
    // The widgets sit below the game manager: they get the UI root from here.
    UIRoot::Install({[] { return GameManager::GetInstance().GetUISystem(); },
                     [] { return GameManager::GetInstance().GetUICanvas(); },
                     [] { return GameManager::GetInstance().GetUiCamera(); },
                     [] {
                         auto& gm = GameManager::GetInstance();
                         return glm::vec2(gm.GetDevWidthSize(), gm.GetDevHeightSize());
                     }});
    GameBehaviour::SetUpdateStarter(&StartUpdate);
    // Gives the object rather than its transform, and null as long as there is no UI root, so
    // whoever uses this source must expect null.
    ButtonSound::SetUIRootSource([]() -> GameObject* {
        RectTransform* ui = GameManager::GetInstance().GetUISystem();
        return ui ? ui->gameObject() : nullptr;
    });
    LuaManager::SetRegistrar(&RegisterScriptSurface);
    // A damaged preferences file is the game's business: its line goes to
    // game.log once the log exists (the root component makes it before it
    // first reads a preference).
    Preferences::SetErrorSink([](std::string_view line) {
        // Looks the log up without creating it: a preference error that comes before the log
        // exists goes to the console and does not bring the log manager up out of turn.
        if (auto* log = LogManager::GetInstanceNotCreate()) {
            log->LogError(line);
        } else {
            Console::LogError(line);
        }
    });
}

// All three root objects carry EternalObject, so the managers, the UI and the input outlive a
// change of scene. The canvas names its camera by the path "UISystem/Camera", so renaming either
// object means changing that reference too. The type names must match names registered in
// RegisterAll.
const char* BuiltinFirstScene() {
    return R"({
  "name": "First",
  "objects": [
    {"name": "GameManager",
     "components": [{"type": "GameBehaviour"}, {"type": "ResourceBehaviour"}, {"type": "PlatformBehaviour"},
                    {"type": "EternalObject"}]},
    {"name": "UISystem", "rect": true,
     "components": [{"type": "Canvas", "fields": {"worldCamera": {"ref": "UISystem/Camera"}}},
                    {"type": "EternalObject"}],
     "children": [
       {"name": "Camera", "transform": {"localPosition": [0, 0, -10]},
        "components": [{"type": "Camera", "fields": {"orthographicSize": 6.67}}]}
     ]},
    {"name": "EventSystem",
     "components": [{"type": "EventSystem"}, {"type": "StandaloneInputModule"}, {"type": "GameEventBehaviour"},
                    {"type": "EternalObject"}]}
  ]
})";
}

// Works in a fixed order: load the new code, refresh the function references the root component
// holds, then tell the script. If the references were refreshed after the hot reload call, or not
// at all, the root would go on calling the old functions. When no module took new code, the script
// is not told.
void ReloadScripts(const std::vector<std::string>& scriptPaths) {
    LuaManager* lua = LuaManager::GetInstanceNotCreate();
    if (!lua || scriptPaths.empty()) return;
    std::vector<std::string> modules = lua->ReloadScripts(scriptPaths);
    if (modules.empty()) return;
    if (GameBehaviour* gb = GameManager::GetInstance().GetGameBehaviour()) gb->ReadScriptFunctions();
    lua->CallHotReload(modules);
}

// An empty path, a missing file and a directory all lead to the built-in scene, since the check
// with an error code reports false instead of throwing. A file that exists but does not parse
// throws with its path and the reason. It does not fall back, so a broken scene is noticed instead
// of being silently replaced.
void LoadFirstScene(const std::string& sceneJsonPath) {
    std::error_code ec;
    if (!sceneJsonPath.empty() && std::filesystem::is_regular_file(sceneJsonPath, ec)) {
        std::ifstream in(sceneJsonPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string why;
        auto doc = ParseJson(text.str(), &why);
        if (!doc) throw SceneDocumentError(sceneJsonPath + ": " + why);
        SceneDocument::InstantiateScene(*doc);
        // Gestures, the back key and UI input reach scripts through
        // "EventSystem", whose parts a game's own first scene may leave out.
        if (GameObject* es = World::Main().Find("EventSystem")) {
            // The input module is added only beside an existing EventSystem component, while the
            // gesture component is added to the object either way. Both checks look for the
            // component first, so a scene that already has them gets no duplicates.
            if (es->GetComponent<EventSystem>() && !es->GetComponent<StandaloneInputModule>())
                es->AddComponent<StandaloneInputModule>();
            if (!es->GetComponent<GameEventBehaviour>()) es->AddComponent<GameEventBehaviour>();
        }
        return;
    }
    // The built-in text goes through the throwing parser, so a mistake made while editing it shows
    // up as a JSON exception at start.
    SceneDocument::InstantiateScene(nlohmann::json::parse(BuiltinFirstScene()));
}

// The network and update managers are looked up without being created, so a shell that never used
// them does not build them just to shut them down.
void StopWorkers() {
    if (auto* net = Authc::AuthcManager::GetInstanceNotCreate()) net->Shutdown();
    if (auto* update = UpdateManager::GetInstanceNotCreate()) update->JoinWorker();
    HttpClient::StopAll();
}

}  // namespace gs
