#pragma once
// The component on the root object that runs the resource manager's
// asynchronous loads as routines, resumed once per frame. Loads of the same
// pack coordinate only through the status of the shared pack record: the
// first sets it to Ready and opens the pack, the others wait for the handle.
//
// When this component is destroyed its routines end where they wait: their
// callbacks are not called, their tasks leave the list, and every use they had
// added to a pack record is given back (a pack nobody else uses is closed), so
// no record keeps a count that nothing could release. A scene load stopped
// that way ends too (IsBusy turns false, its callback is not called); the
// engine's own scene load, once asked for, still completes.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "resources/LoadTask.h"

namespace gs {

class ResourceBehaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "ResourceBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }

    void StartLoadTask(const std::shared_ptr<LoadTask>& task);
    // Starts the scene load only if the task's status is Start.
    void StartLoadSceneTask(LoadSceneTask& task);

    Routine ExecuteLoadTask(std::shared_ptr<LoadTask> task);
    Routine LoadGameAsset(std::string assetPath, std::optional<std::string> assetName, LoadTaskCallBack callback);
    Routine ExecuteLoadSceneTask(LoadSceneTask& task);
};

}  // namespace gs
