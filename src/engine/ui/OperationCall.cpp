/*
 * Reads event bindings from a document and later runs them by name. ReadList checks the form of
 * each entry and resolves its target while loading, so a malformed binding throws then; whether a
 * component has the method is found out only when Invoke offers it to them.
 */
#include "engine/ui/OperationCall.h"

#include <nlohmann/json.hpp>

#include "engine/assets/SceneDocument.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

std::vector<OperationCall> OperationCall::ReadList(const nlohmann::json& fields, const char* name,
                                                   const ObjectResolver& refs) {
    std::vector<OperationCall> out;
    if (!fields.is_object()) return out;
    auto it = fields.find(name);
    // A missing field and an explicit null both mean no calls.
    if (it == fields.end() || it->is_null()) return out;
    const std::string field = std::string("field '") + name + "'";
    if (!it->is_array()) throw SceneDocumentError(field + " must be an array of calls");
    for (const auto& entry : *it) {
        // The order matters: indexing a const json object with a key it lacks is undefined, so
        // contains has to come before each lookup.
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("method") ||
            !entry["method"].is_string() || entry["method"].get<std::string>().empty())
            throw SceneDocumentError(field + ": a call is {\"target\": {\"ref\": path}, \"method\": name}");
        GameObject* target = refs.Resolve(entry["target"]);
        if (!target) throw SceneDocumentError(field + ": a call needs a target object");
        OperationCall call;
        call.target = target;
        call.method = entry["method"].get<std::string>();
        out.push_back(std::move(call));
    }
    return out;
}

bool OperationCall::Invoke() const {
    auto alive = target.Lock();
    if (!alive) {
        Console::LogError("operation '" + method + "': its target object is gone");
        return false;
    }
    // A copy: the operation may add or destroy components.
    std::vector<std::shared_ptr<Component>> components = alive->components();
    for (const auto& c : components) {
        // The copied list can still hold a component destroyed since it was taken, so each one is
        // tested just before its turn.
        if (c->IsDestroyed()) continue;
        if (c->InvokeOperation(method)) return true;
    }
    Console::LogError("operation '" + method + "': no component of '" + alive->GetName() + "' has it");
    return false;
}

}  // namespace gs
