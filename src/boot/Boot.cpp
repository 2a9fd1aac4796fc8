#include "boot/Boot.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "boot/EternalObject.h"
#include "boot/FpsDisplay.h"
#include "boot/GameBehaviour.h"
#include "boot/ScriptSurface.h"
#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/EngineComponents.h"
#include "engine/EventSystem.h"
#include "engine/EventTrigger.h"
#include "engine/Graphic.h"
#include "engine/SceneDocument.h"
#include "platform/PlatformBehaviour.h"
#include "resources/ResourceBehaviour.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/LuaManager.h"

namespace gs {

void RegisterAll() {
    RegisterEngineComponents();
    ComponentRegistry::Register<GameBehaviour>("GameBehaviour");
    ComponentRegistry::Register<FpsDisplay>("FpsDisplay");
    ComponentRegistry::Register<EternalObject>("EternalObject");
    ComponentRegistry::Register<ResourceBehaviour>("ResourceBehaviour");
    ComponentRegistry::Register<LuaBehaviour>("LuaBehaviour");
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Graphic>("Graphic");
    ComponentRegistry::Register<EventSystem>("EventSystem");
    ComponentRegistry::Register<PlatformBehaviour>("PlatformBehaviour");
    LuaManager::SetRegistrar(&RegisterScriptSurface);
}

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
    {"name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "EternalObject"}]}
  ]
})";
}

void LoadFirstScene(const std::string& sceneJsonPath) {
    std::error_code ec;
    if (!sceneJsonPath.empty() && std::filesystem::is_regular_file(sceneJsonPath, ec)) {
        std::ifstream in(sceneJsonPath);
        SceneDocument::InstantiateScene(nlohmann::json::parse(in));
        return;
    }
    SceneDocument::InstantiateScene(nlohmann::json::parse(BuiltinFirstScene()));
}

}  // namespace gs
