/*
 * Lets scripts create transforms and run octets through them. The calls are bound once on the base
 * class, and each concrete kind adds just a factory of its own.
 */
#include <memory>

#include "net/HMACMD5HashSecurity.h"
#include "net/MD5HashSecurity.h"
#include "net/NullSecurity.h"
#include "net/Security.h"
#include "net/wrap_Net.h"
#include "scripting/lua/Binding.h"

namespace gs {

using Authc::Octets;
using Authc::Security;

void RegisterSecurity(lua_State* L) {
    // Transforms are made shared, so that a session can hold the one a script made.
    lua::ClassBuilder<Security>(L, "Authc.Security")
        .Factory([] { return std::make_shared<Security>(); })
        .Method("SetParameter", [](Security& s, const Octets& o) { s.SetParameter(o); })
        .Method("GetParameter", [](Security& s, Octets& o) { s.GetParameter(o); })
        .Method("Update", [](lua_State* l, Security& s, Octets& o) {
            s.Update(o);
            // The transform is the first argument and the octets the second, so Update gives the
            // script back the object it passed in.
            return PushSecondArgument(l);
        })
        .Method("Final", [](lua_State* l, Security& s, Octets& o) {
            s.Final(o);
            // As with Update, the result is the caller's own octets object.
            return PushSecondArgument(l);
        });
    // Security is registered above, before the kinds that name it as their base.
    lua::ClassBuilder<Authc::NullSecurity>(L, "Authc.NullSecurity")
        .Base<Security>()
        .Factory([] { return std::make_shared<Authc::NullSecurity>(); });
    lua::ClassBuilder<Authc::MD5HashSecurity>(L, "Authc.MD5HashSecurity")
        .Base<Security>()
        .Factory([] { return std::make_shared<Authc::MD5HashSecurity>(); });
    lua::ClassBuilder<Authc::HMACMD5HashSecurity>(L, "Authc.HMACMD5HashSecurity")
        .Base<Security>()
        .Factory([] { return std::make_shared<Authc::HMACMD5HashSecurity>(); });
}

}  // namespace gs
