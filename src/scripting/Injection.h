#pragma once
// A named scene object handed to a script-bound component's module: the
// module table gets module[name] = value before its Awake runs. The object
// is held weakly; one destroyed since reads as nullptr.
#include <memory>
#include <string>

#include "engine/core/Handle.h"

namespace gs {

class GameObject;

class Injection {
public:
    Injection() = default;
    Injection(std::string injectionName, GameObject* injectionValue);

    std::string name;

    GameObject* GetValue() const;
    void SetValue(GameObject* go);

private:
    Handle<GameObject> mValue;
};

}  // namespace gs
