/*
 * Writes and reads integers, floats, strings and byte blocks in network byte order over one
 * Octets. Writes build the bytes locally and append them. Fixed-size reads go through ReadBE,
 * which checks the remaining length before it moves the position. Reads made of a count and a body
 * remember their start and return to it when the body does not fit, so the caller can try again
 * once more data is there.
 */
#include "net/OctetsStream.h"

#include <bit>
#include <cstring>

namespace Authc {

namespace {

// Fills from the last byte backwards, so the result does not depend on the host's byte order or on
// alignment: 300 becomes 01 2C.
template <typename U>
void PutBE(uint8_t* p, U v) {
    for (int i = static_cast<int>(sizeof(U)) - 1; i >= 0; --i) {
        p[i] = static_cast<uint8_t>(v);
        v = static_cast<U>(v >> 8);
    }
}

template <typename U>
U GetBE(const uint8_t* p) {
    U v = 0;
    for (size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>((v << 8) | p[i]);
    return v;
}

}  // namespace

void OctetsStream::MarshalByte(uint8_t x) { Append(&x, 1); }
void OctetsStream::MarshalChar(uint8_t x) { Append(&x, 1); }

void OctetsStream::MarshalShort(int16_t x) { MarshalUInt16(static_cast<uint16_t>(x)); }

void OctetsStream::MarshalUInt16(uint16_t x) {
    uint8_t b[2];
    PutBE(b, x);
    Append(b, 2);
}

void OctetsStream::MarshalInt32(int32_t x) { MarshalUInt32(static_cast<uint32_t>(x)); }

void OctetsStream::MarshalUInt32(uint32_t x) {
    uint8_t b[4];
    PutBE(b, x);
    Append(b, 4);
}

void OctetsStream::MarshalInt64(int64_t x) { MarshalUInt64(static_cast<uint64_t>(x)); }

void OctetsStream::MarshalUInt64(uint64_t x) {
    uint8_t b[8];
    PutBE(b, x);
    Append(b, 8);
}

// Sends the bit pattern unchanged as a 32-bit integer; UnmarshalFloat reverses this.
void OctetsStream::MarshalFloat(float x) { MarshalUInt32(std::bit_cast<uint32_t>(x)); }

// The leading bits of the first byte tell the reader the size: 0 for one byte, 10 for two, 110 for
// four, and the byte E0 for five. So 300 (0x012C) is written as 81 2C. The limits keep the value
// clear of those bits.
void OctetsStream::CompactUInt32(uint32_t x) {
    if (x <= 0x7F) {
        MarshalByte(static_cast<uint8_t>(x));
    } else if (x <= 0x3FFF) {
        MarshalUInt16(static_cast<uint16_t>(x | 0x8000));
    } else if (x <= 0x1FFFFFFF) {
        MarshalUInt32(x | 0xC0000000u);
    } else {
        // A value from 0x20000000 up would collide with the prefix bits, so it follows the marker
        // in full: 0x20000000 gives E0 20 00 00 00.
        MarshalByte(0xE0);
        MarshalUInt32(x);
    }
}

void OctetsStream::MarshalString(std::string_view s) {
    if (s.size() > 0x7FFF)
        throw MarshalException("MarshalString length = " + std::to_string(s.size()) + " exceeds 32767");
    MarshalShort(static_cast<int16_t>(s.size()));
    Append(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int32_t>(s.size()));
}

// The count has a fixed width, so it is read back with UnmarshalInt32 and then
// UnmarshalOctets(length); the overload without a length expects a compact count.
void OctetsStream::MarshalOctets(const Authc::Octets& o) {
    MarshalInt32(o.Length());
    Append(o.Buffer(), o.Length());
}

void OctetsStream::Fail(const char* what, int32_t pos, int32_t length) const {
    throw MarshalException(std::string(what) + " _pos = " + std::to_string(pos) + ", length = " +
                           std::to_string(length) + ", _data.Length = " + std::to_string(_data.Length()));
}

template <typename U>
U OctetsStream::ReadBE(const char* what) {
    constexpr auto n = static_cast<int32_t>(sizeof(U));
    if (!Remains(n)) throw MarshalException(what);
    U v = GetBE<U>(At());
    _pos += n;
    return v;
}

uint8_t OctetsStream::UnmarshalByte() { return ReadBE<uint8_t>("UnmarshalByte"); }
uint8_t OctetsStream::UnmarshalChar() { return ReadBE<uint8_t>("UnmarshalChar"); }
int16_t OctetsStream::UnmarshalShort() { return static_cast<int16_t>(ReadBE<uint16_t>("UnmarshalShort")); }
uint16_t OctetsStream::UnmarshalUInt16() { return ReadBE<uint16_t>("UnmarshalUInt16"); }
int32_t OctetsStream::UnmarshalInt32() { return static_cast<int32_t>(ReadBE<uint32_t>("UnmarshalInt32")); }
uint32_t OctetsStream::UnmarshalUInt32() { return ReadBE<uint32_t>("UnmarshalUInt32"); }
int64_t OctetsStream::UnmarshalInt64() { return static_cast<int64_t>(ReadBE<uint64_t>("UnmarshalInt64")); }
uint64_t OctetsStream::UnmarshalUInt64() { return ReadBE<uint64_t>("UnmarshalUInt64"); }
float OctetsStream::UnmarshalFloat() { return std::bit_cast<float>(ReadBE<uint32_t>("UnmarshalFloat")); }

uint32_t OctetsStream::UncompactUInt32() {
    // The first byte is only looked at to choose the form, and the read chosen below consumes it
    // again, so it has to exist.
    if (_pos < 0 || _pos >= _data.Length()) throw MarshalException("UncompactUInt32 1");
    const int32_t start = _pos;
    try {
        const uint8_t first = *At();
        if (first < 0x80) return UnmarshalByte();
        // The mask strips the prefix: 81 2C reads as 0x812C and becomes 0x012C, which is 300.
        if (first < 0xC0) return UnmarshalUInt16() & 0x7FFFu;
        if (first < 0xE0) return UnmarshalUInt32() & 0x3FFFFFFFu;
        // Any first byte from E0 up counts as the marker; its low bits are ignored.
        UnmarshalByte();
        return UnmarshalUInt32();
    } catch (const MarshalException&) {
        // Needed for the five-byte form, where the marker is already consumed when the four bytes
        // after it turn out to be short.
        _pos = start;
        throw MarshalException("UncompactUInt32 2");
    }
}

std::string OctetsStream::UnmarshalString() {
    const int32_t start = _pos;
    int16_t count;
    try {
        count = UnmarshalShort();
    } catch (const MarshalException&) {
        throw MarshalException("UnmarshalString UnmarshalShort");
    }
    if (count < 0 || !Remains(count)) {
        // Gives back the two count bytes, so that a retry starts at the count again.
        _pos = start;
        Fail("UnmarshalString", start, count);
    }
    std::string s = DecodeUtf8(At(), static_cast<size_t>(count));
    _pos += count;
    return s;
}

Authc::Octets OctetsStream::UnmarshalOctets() {
    const int32_t start = _pos;
    uint32_t raw;
    try {
        raw = UncompactUInt32();
    } catch (const MarshalException&) {
        throw MarshalException("UnmarshalOctets UncompactUInt32");
    }
    // A count above INT32_MAX turns negative here and is refused below; FFFFFFFF becomes -1.
    const auto count = static_cast<int32_t>(raw);
    if (count < 0 || !Remains(count)) {
        _pos = start;
        Fail("UnmarshalOctets", start, count);
    }
    Authc::Octets o(_data.Buffer(), _pos, count);
    _pos += count;
    return o;
}

Authc::Octets OctetsStream::UnmarshalOctets(int32_t length) {
    if (length < 0 || !Remains(length)) Fail("UnmarshalOctets", _pos, length);
    Authc::Octets o(_data.Buffer(), _pos, length);
    _pos += length;
    return o;
}

std::vector<uint8_t> OctetsStream::UnmarshalByteArray(int32_t length) {
    if (length < 1 || !Remains(length)) Fail("UnmarshalByteArray", _pos, length);
    std::vector<uint8_t> v(At(), At() + length);
    _pos += length;
    return v;
}

// Copies valid sequences unchanged and replaces broken ones. For E2 82 41, the lead E2 wants three
// bytes, 82 fits and 41 does not, so E2 82 becomes one replacement and 41 is then read as the
// letter A.
std::string OctetsStream::DecodeUtf8(const uint8_t* p, size_t n) {
    std::string out;
    out.reserve(n);
    size_t i = 0;
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    while (i < n) {
        const uint8_t c = p[i];
        if (c < 0x80) {
            // Runs of ASCII are the common case.
            size_t j = i + 1;
            while (j < n && p[j] < 0x80) ++j;
            out.append(reinterpret_cast<const char*>(p + i), j - i);
            i = j;
            continue;
        }
        // Length and the allowed range of the second byte (Unicode table 3-7).
        size_t len = 0;
        // The narrower ranges shut out overlong forms (after E0 and F0), surrogates (after ED) and
        // values above U+10FFFF (after F4).
        uint8_t lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) { len = 3; lo = 0xA0; }
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) len = 3;
        else if (c == 0xED) { len = 3; hi = 0x9F; }
        else if (c == 0xF0) { len = 4; lo = 0x90; }
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        else if (c == 0xF4) { len = 4; hi = 0x8F; }
        // A stray continuation byte, C0, C1 or anything from F5 up cannot start a sequence. Each
        // gets its own replacement, so 80 80 yields two.
        if (len == 0) {
            out.append(kReplacement, 3);
            ++i;
            continue;
        }
        // Take the longest valid prefix; an incomplete one is one maximal
        // invalid subpart and becomes a single replacement.
        size_t k = 1;
        while (k < len && i + k < n) {
            const uint8_t b = p[i + k];
            // Only the second byte has a range that depends on the lead; later ones take 80 to BF.
            const uint8_t bl = k == 1 ? lo : 0x80, bh = k == 1 ? hi : 0xBF;
            if (b < bl || b > bh) break;
            ++k;
        }
        if (k == len) out.append(reinterpret_cast<const char*>(p + i), len);
        else out.append(kReplacement, 3);
        // k is at least 1, so the loop always advances. The byte that broke the sequence is not
        // skipped, as it may start a valid one.
        i += k;
    }
    return out;
}

}  // namespace Authc
