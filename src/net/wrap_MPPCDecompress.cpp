/*
 * Lets scripts create an MPPC decompressor and run it over an Octets; having no registered base,
 * it binds Update itself.
 */
#include "net/MPPCDecompress.h"
#include "net/wrap_Net.h"
#include "scripting/lua/Binding.h"

namespace gs {

using Authc::MPPCDecompress;
using Authc::Octets;

void RegisterMPPCDecompress(lua_State* L) {
    lua::ClassBuilder<MPPCDecompress>(L, "Authc.MPPCDecompress")
        .Constructor<void()>()
        .Constant("MPPC_HIST_LEN", MPPCDecompress::MPPC_HIST_LEN)
        .Constant("CTRL_OFF_EOB", MPPCDecompress::CTRL_OFF_EOB)
        .Method("Update", [](lua_State* l, MPPCDecompress& m, Octets& input) {
            m.Update(input);
            // Returns the caller's own Lua value, so no second wrapper is made.
            return PushSecondArgument(l);
        });
}

}  // namespace gs
