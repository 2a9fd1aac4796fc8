#pragma once
// On the UI root: when it is destroyed the scripts close their windows
// ("LuaUiManager":ClearGameWindows()), if the Lua environment is there.
#include "engine/core/Component.h"

namespace gs {

class UISystemBehaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "UISystemBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Without the Lua environment, the table or its function: nothing.
    void OnDestroy() override;
};

}  // namespace gs
