#pragma once
// A call that a template binds to an event: the operation `method` of a
// component on the object `target`, written in a document as
//   "onClick": [{"target": {"ref": "Path/To/Object"}, "method": "Retry"}]
// The target's components are offered the operation in order
// (Component::InvokeOperation); the first that has it runs it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"

namespace gs {

class GameObject;
class ObjectResolver;

class OperationCall {
public:
    // The calls of the list field `name` (absent: none). Throws
    // SceneDocumentError for an entry without a target reference or a method
    // name, or a reference that names nothing.
    static std::vector<OperationCall> ReadList(const nlohmann::json& fields, const char* name,
                                               const ObjectResolver& refs);

    // Runs the operation; false, with an error line on the console, when the
    // target is gone or none of its components has the operation.
    bool Invoke() const;

    Handle<GameObject> target;
    std::string method;
};

}  // namespace gs
