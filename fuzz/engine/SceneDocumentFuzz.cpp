// Any JSON text as a scene or a template: instantiated, or refused with a
// SceneDocumentError that leaves the world as it was.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/assets/SceneDocument.h"
#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool init = [] {
        gs::Console::SetSink([](gs::ConsoleChannel, std::string_view) {});
        gs::RegisterRenderComponents();
        gs::RegisterUIComponents();
        return true;
    }();
    (void)init;
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    gs::World::ResetForTests();
    std::size_t before = gs::World::Main().Roots().size();
    bool asScene = size > 0 && (data[0] & 1);
    try {
        if (asScene) {
            gs::SceneDocument::InstantiateScene(doc);
        } else {
            gs::SceneDocument::InstantiateTemplate(doc);
        }
        gs::World::Main().Tick();
    } catch (const gs::SceneDocumentError&) {
        if (gs::World::Main().Roots().size() != before) std::abort();  // a refused document added objects
    }
    return 0;
}
