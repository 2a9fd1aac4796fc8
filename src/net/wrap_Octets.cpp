/*
 * Exposes the byte buffer to Lua, with Lua strings as the source of raw bytes. Where a range is
 * checked, the check comes before the buffer is touched, so a rejected call throws and leaves the
 * contents as they were. The Insert forms differ only in their defaults and meet in InsertFrom.
 * Offsets count from zero.
 */
#include <stdexcept>
#include <string>
#include <string_view>

#include "net/Octets.h"
#include "net/wrap_Net.h"
#include "scripting/lua/Binding.h"

namespace gs {

using Authc::Octets;

namespace {

// Scripts hand in plain numbers; the buffer trusts its callers, so the glue
// checks every range before the buffer sees it.
void Require(bool ok, const char* what) {
    if (!ok) throw std::out_of_range(what);
}

// Only reinterprets the pointer: it is valid while the string lives, and the length must travel
// separately because the data may contain zero bytes.
const uint8_t* Bytes(std::string_view data) { return reinterpret_cast<const uint8_t*>(data.data()); }

// A length of zero or less returns before the checks, so it is a no-op even with a bad start or
// pos.
void InsertFrom(Octets& o, std::string_view data, int32_t start, int32_t length, int32_t pos) {
    if (length < 1) return;
    // The sign test comes first because a negative start would become huge as size_t. With 10
    // bytes of data, start 6 and length 4 pass (10 <= 10), while length 5 fails (11).
    Require(start >= 0 && static_cast<size_t>(start) + static_cast<size_t>(length) <= data.size(),
            "Octets.Insert: start and length outside the data");
    // pos equal to Length is allowed and appends; the form without a pos relies on this.
    Require(pos >= 0 && pos <= o.Length(), "Octets.Insert: pos outside 0..Length");
    o.Insert(Bytes(data), start, length, pos);
}

}  // namespace

void RegisterOctets(lua_State* L) {
    lua::ClassBuilder<Octets>(L, "Authc.Octets")
        .Factory([] { return Octets(); },
                 [](int32_t size) {
                     Require(size >= 0, "Octets: negative size");
                     return Octets(size);
                 },
                 [](std::string_view data, int32_t size) {
                     // A size below the string's length takes just its first bytes.
                     Require(size >= 0 && static_cast<size_t>(size) <= data.size(), "Octets: size outside the data");
                     return Octets(Bytes(data), size);
                 },
                 [](std::string_view data, int32_t pos, int32_t size) {
                     // For "abcdef", pos 2 and size 3 pass (5 <= 6) and select "cde".
                     Require(pos >= 0 && size >= 0 && static_cast<size_t>(pos) + static_cast<size_t>(size) <= data.size(),
                             "Octets: pos and size outside the data");
                     return Octets(Bytes(data), pos, size);
                 },
                 [](const Octets& x) { return Octets::Share(x); })
        .Method("Insert",
                [](Octets& o, std::string_view data, int32_t length) { InsertFrom(o, data, 0, length, o.Length()); },
                [](Octets& o, std::string_view data, int32_t length, int32_t pos) { InsertFrom(o, data, 0, length, pos); },
                [](Octets& o, std::string_view data, int32_t start, int32_t length, int32_t pos) {
                    InsertFrom(o, data, start, length, pos);
                })
        .Method("Resize", [](Octets& o, int32_t size) { o.Resize(size); })
        .Method("Clear", &Octets::Clear)
        .Method("Erase",
                [](Octets& o, int32_t pos, int32_t length) {
                    // Widening pos makes the sum 64-bit, so pos 2147483647 with length 1 is
                    // rejected instead of overflowing.
                    Require(pos >= 0 && length >= 0 && static_cast<int64_t>(pos) + length <= o.Length(),
                            "Octets.Erase: pos and length outside 0..Length");
                    o.Erase(pos, length);
                })
        .Property("Pos", [](const Octets& o) { return o.Pos(); }, [](Octets& o, int32_t p) { o.Pos(p); })
        .Property("Length", [](const Octets& o) { return o.Length(); },
                  [](Octets& o, int32_t n) {
                      // The limit is Capacity, not the current Length, so a script can lengthen
                      // the contents as well as shorten them within existing storage.
                      Require(n >= 0 && n <= o.Capacity(), "Octets.Length: outside 0..Capacity");
                      o.Length(n);
                  })
        // The storage, all Capacity bytes of it, as a string (a copy: Lua
        // strings cannot share memory).
        .Property("Buffer",
                  [](const Octets& o) {
                      // The explicit size keeps zero bytes; a script wanting only the contents
                      // must cut the result at Length.
                      return o.Buffer() ? std::string(reinterpret_cast<const char*>(o.Buffer()),
                                                      static_cast<size_t>(o.Capacity()))
                                        : std::string();
                  })
        .Property("Capacity", [](const Octets& o) { return o.Capacity(); });
}

}  // namespace gs
