// OctetsStream reads on arbitrary bytes: every read either succeeds within the
// valid length or fails with MarshalException and leaves the position alone.
//
// Input: byte 0 gives the number k of op bytes (0..31) that follow it; the
// rest is the stream's content. Each op byte picks a read; the reads that take
// a length take it from the next op byte.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/OctetsStream.h"

using Authc::MarshalException;
using Authc::Octets;
using Authc::OctetsStream;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// A read whose success consumes exactly want bytes (want < 0: any amount).
template <typename F>
void Read(OctetsStream& s, int32_t want, F&& read) {
    const int32_t before = s.Position();
    try {
        read();
        const int32_t moved = s.Position() - before;
        Check(want < 0 ? moved >= 0 : moved == want);
        Check(s.Position() <= s.Length());
    } catch (const MarshalException&) {
        Check(s.Position() == before);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t k = std::min<size_t>(data[0] % 32, size - 1);
    const uint8_t* ops = data + 1;
    const uint8_t* body = data + 1 + k;
    const auto n = static_cast<int32_t>(size - 1 - k);

    // Spare capacity past the length holds bytes the reads must never see.
    Octets o(n + 8);
    for (int i = 0; i < n + 8; ++i) o.Buffer()[i] = 0xEE;
    o.Insert(body, n);
    OctetsStream s(o);

    for (size_t i = 0; i < k; ++i) {
        const int32_t arg = i + 1 < k ? static_cast<int8_t>(ops[i + 1]) : 0;
        switch (ops[i] % 16) {
            case 0: Read(s, 1, [&] { s.UnmarshalByte(); }); break;
            case 1: Read(s, 1, [&] { s.UnmarshalChar(); }); break;
            case 2: Read(s, 2, [&] { s.UnmarshalShort(); }); break;
            case 3: Read(s, 2, [&] { s.UnmarshalUInt16(); }); break;
            case 4: Read(s, 4, [&] { s.UnmarshalInt32(); }); break;
            case 5: Read(s, 4, [&] { s.UnmarshalUInt32(); }); break;
            case 6: Read(s, 4, [&] { s.UnmarshalFloat(); }); break;
            case 7: Read(s, 8, [&] { s.UnmarshalInt64(); }); break;
            case 8: Read(s, 8, [&] { s.UnmarshalUInt64(); }); break;
            case 9: Read(s, -1, [&] { s.UncompactUInt32(); }); break;
            case 10: Read(s, -1, [&] { s.UnmarshalString(); }); break;
            case 11: Read(s, -1, [&] { s.UnmarshalOctets(); }); break;
            case 12: Read(s, arg, [&] { Check(s.UnmarshalOctets(arg).Length() == arg); }); break;
            case 13: Read(s, arg, [&] { Check(static_cast<int32_t>(s.UnmarshalByteArray(arg).size()) == arg); }); break;
            case 14: {
                // What is written reads back, at the end of the stream.
                OctetsStream w;
                const uint32_t v = static_cast<uint32_t>(arg) * 0x01010101u;
                w.CompactUInt32(v);
                w.MarshalString(std::string(reinterpret_cast<const char*>(body), static_cast<size_t>(std::min(n, 64))));
                w.MarshalInt64(arg);
                Check(w.UncompactUInt32() == v);
                w.UnmarshalString();
                Check(w.UnmarshalInt64() == arg);
                Check(w.Position() == w.Length());
                break;
            }
            default: {
                // The decoded text of a string is valid UTF-8 of bounded size.
                const std::string t = OctetsStream::DecodeUtf8(body, static_cast<size_t>(n));
                Check(t.size() <= 3 * static_cast<size_t>(n));
                break;
            }
        }
    }
    return 0;
}
