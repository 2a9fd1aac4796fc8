#include <memory>

#include "net/DecomARC4Scurity.h"
#include "net/wrap_Net.h"
#include "scripting/lua/Binding.h"

namespace gs {

// SetParameter and Update come from Authc.Security.
void RegisterDecomARC4Scurity(lua_State* L) {
    lua::ClassBuilder<Authc::DecomARC4Scurity>(L, "Authc.DecomARC4Scurity")
        .Base<Authc::Security>()
        .Factory([] { return std::make_shared<Authc::DecomARC4Scurity>(); });
}

}  // namespace gs
