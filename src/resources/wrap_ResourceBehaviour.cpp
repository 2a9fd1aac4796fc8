// ResourceBehaviour as scripts see it. Its scene-load routines take the
// manager's one record (ResourceManager.mLoadSceneTask).
#include <memory>
#include <optional>
#include <string>

#include "resources/ResourceBehaviour.h"
#include "resources/Wraps.h"
#include "scripting/lua/ClassBuilder.h"

namespace gs {

void RegisterResourceBehaviour(lua_State* L) {
    // The routines start when called, as StartLoadTask starts one.
    using B = ResourceBehaviour;
    lua::ClassBuilder<B>(L, B::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("StartLoadTask", &B::StartLoadTask)
        .Method("StartLoadSceneTask", &B::StartLoadSceneTask)
        .Method("ExecuteLoadTask", [](B& b, std::shared_ptr<LoadTask> t) { b.StartCoroutine(b.ExecuteLoadTask(t)); })
        .Method("LoadGameAsset",
                [](B& b, std::string path, std::optional<std::string> name, LoadTaskCallBack cb) {
                    b.StartCoroutine(b.LoadGameAsset(std::move(path), std::move(name), std::move(cb)));
                })
        .Method("ExecuteLoadSceneTask", [](B& b, LoadSceneTask& t) { b.StartCoroutine(b.ExecuteLoadSceneTask(t)); });
}

}  // namespace gs
