/*
 * Exposes the binary stream and its read failure to Lua. The failure type is bound first, then the
 * stream. Integer writers take a Lua integer and cast it to the field's width before calling C++,
 * with no range check here: 300 given to MarshalByte becomes 44, and 40000 given to MarshalShort
 * becomes -25536. Unsigned 64-bit values are cast both ways, so one with its top bit set reaches a
 * script as a negative integer, and writing that integer again restores the same bits.
 */
#include <string>
#include <string_view>

#include "net/MarshalException.h"
#include "net/OctetsStream.h"
#include "net/wrap_Net.h"
#include "scripting/lua/Binding.h"

namespace gs {

using Authc::Octets;
using Authc::OctetsStream;

// Where a name has two callables, the arguments choose between them: UnmarshalOctets runs with or
// without a length. The lambda for Octets spells out its Octets& return type, because a plain
// lambda would return a copy and the binding would not get the stream's own object. Length and
// Position have a getter only, so scripts cannot move the read position through them.
void RegisterOctetsStream(lua_State* L) {
    // A failed read raises exactly its own text ("UnmarshalInt32"), which
    // scripts match on; the class itself is there for scripts that make one.
    lua::KeepOwnText<Authc::MarshalException>();
    // The Message property and the string conversion use the same member, so both give a script
    // the same text.
    lua::ClassBuilder<Authc::MarshalException>(L, "Authc.MarshalException")
        .Factory([](std::string message) { return Authc::MarshalException(message); })
        .Property("Message", &Authc::MarshalException::Message)
        .ToString(&Authc::MarshalException::Message);
    // The extra name comes first and the registered name second.
    lua::Alias(L, "MarshalException", "Authc.MarshalException");

    // Scripts write numbers as Lua integers; each Marshal keeps the bits its
    // width holds, as a C++ conversion would.
    lua::ClassBuilder<OctetsStream>(L, "Authc.OctetsStream")
        .Factory([] { return OctetsStream(); }, [](const Octets& x) { return OctetsStream(x); })
        .Method("Octets", [](OctetsStream& s) -> Octets& { return s.Octets(); })
        .Method("CompactUInt32", [](OctetsStream& s, lua_Integer v) { s.CompactUInt32(static_cast<uint32_t>(v)); })
        .Method("UncompactUInt32", &OctetsStream::UncompactUInt32)
        .Method("MarshalByte", [](OctetsStream& s, lua_Integer v) { s.MarshalByte(static_cast<uint8_t>(v)); })
        .Method("MarshalChar", [](OctetsStream& s, lua_Integer v) { s.MarshalChar(static_cast<uint8_t>(v)); })
        .Method("MarshalShort", [](OctetsStream& s, lua_Integer v) { s.MarshalShort(static_cast<int16_t>(v)); })
        .Method("MarshalUInt16", [](OctetsStream& s, lua_Integer v) { s.MarshalUInt16(static_cast<uint16_t>(v)); })
        .Method("MarshalInt32", [](OctetsStream& s, lua_Integer v) { s.MarshalInt32(static_cast<int32_t>(v)); })
        .Method("MarshalUInt32", [](OctetsStream& s, lua_Integer v) { s.MarshalUInt32(static_cast<uint32_t>(v)); })
        .Method("MarshalInt64", [](OctetsStream& s, lua_Integer v) { s.MarshalInt64(static_cast<int64_t>(v)); })
        .Method("MarshalUInt64", [](OctetsStream& s, lua_Integer v) { s.MarshalUInt64(static_cast<uint64_t>(v)); })
        .Method("MarshalFloat", [](OctetsStream& s, double v) { s.MarshalFloat(static_cast<float>(v)); })
        .Method("MarshalString", [](OctetsStream& s, std::string_view v) { s.MarshalString(v); })
        .Method("MarshalOctets", [](OctetsStream& s, const Octets& o) { s.MarshalOctets(o); })
        .Method("UnmarshalByte", &OctetsStream::UnmarshalByte)
        .Method("UnmarshalChar", &OctetsStream::UnmarshalChar)
        .Method("UnmarshalShort", &OctetsStream::UnmarshalShort)
        .Method("UnmarshalUInt16", &OctetsStream::UnmarshalUInt16)
        .Method("UnmarshalInt32", &OctetsStream::UnmarshalInt32)
        .Method("UnmarshalUInt32", &OctetsStream::UnmarshalUInt32)
        .Method("UnmarshalInt64", &OctetsStream::UnmarshalInt64)
        .Method("UnmarshalUInt64",
                [](OctetsStream& s) { return static_cast<lua_Integer>(s.UnmarshalUInt64()); })  // the 64 bits as they are
        .Method("UnmarshalFloat", &OctetsStream::UnmarshalFloat)
        .Method("UnmarshalString", &OctetsStream::UnmarshalString)
        .Method("UnmarshalOctets", [](OctetsStream& s) { return s.UnmarshalOctets(); },
                [](OctetsStream& s, int32_t length) { return s.UnmarshalOctets(length); })
        .Method("UnmarshalByteArray", &OctetsStream::UnmarshalByteArray)
        .Property("Length", [](const OctetsStream& s) { return s.Length(); })
        .Property("Position", [](const OctetsStream& s) { return s.Position(); });
}

}  // namespace gs
