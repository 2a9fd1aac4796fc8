#include <memory>

#include "net/ARCFourSecurity.h"
#include "net/wrap_Net.h"
#include "scripting/lua/Binding.h"

namespace gs {

// SetParameter and Update come from Authc.Security; an empty key raises a
// script error (RC4 needs at least one key byte).
void RegisterARCFourSecurity(lua_State* L) {
    lua::ClassBuilder<Authc::ARCFourSecurity>(L, "Authc.ARCFourSecurity")
        .Base<Authc::Security>()
        .Factory([] { return std::make_shared<Authc::ARCFourSecurity>(); });
}

}  // namespace gs
