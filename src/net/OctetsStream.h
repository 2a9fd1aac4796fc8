#pragma once
// OctetsStream: big-endian marshalling over one Octets.
//
// Marshal* append to the end of the data whatever the read position; Unmarshal*
// read at the read position and advance it. A read checks before it consumes,
// so a failed read (MarshalException) leaves the position where it was.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/MarshalException.h"
#include "net/Octets.h"

namespace Authc {

class OctetsStream {
public:
    // Over a new empty Octets.
    OctetsStream() = default;
    // Over x's storage without copying it, seeing x's bytes up to x's length
    // now (Octets::Share). Later appends to the stream may replace the storage.
    explicit OctetsStream(const Authc::Octets& x) : _data(Authc::Octets::Share(x)) {}

    // The stream's data itself, not a copy.
    Authc::Octets& Octets() { return _data; }
    const Authc::Octets& Octets() const { return _data; }
    int32_t Length() const { return _data.Length(); }
    int32_t Position() const { return _pos; }

    void MarshalByte(uint8_t x);
    void MarshalChar(uint8_t x);
    void MarshalShort(int16_t x);
    void MarshalUInt16(uint16_t x);
    void MarshalInt32(int32_t x);
    void MarshalUInt32(uint32_t x);
    void MarshalInt64(int64_t x);
    void MarshalUInt64(uint64_t x);
    void MarshalFloat(float x);
    // Compact integer: 1, 2, 4 or 5 bytes.
    void CompactUInt32(uint32_t x);
    // int16 UTF-8 byte count, then the bytes. Throws MarshalException for a
    // text longer than 32767 bytes, which the count cannot represent.
    void MarshalString(std::string_view s);
    // int32 count (not compact), then the valid bytes of o.
    void MarshalOctets(const Authc::Octets& o);

    uint8_t UnmarshalByte();
    uint8_t UnmarshalChar();
    int16_t UnmarshalShort();
    uint16_t UnmarshalUInt16();
    int32_t UnmarshalInt32();
    uint32_t UnmarshalUInt32();
    int64_t UnmarshalInt64();
    uint64_t UnmarshalUInt64();
    float UnmarshalFloat();
    uint32_t UncompactUInt32();
    // int16 count then UTF-8; invalid sequences become U+FFFD.
    std::string UnmarshalString();
    // Compact count then that many bytes, as a new Octets.
    Authc::Octets UnmarshalOctets();
    // Exactly length bytes (0 allowed), as a new Octets.
    Authc::Octets UnmarshalOctets(int32_t length);
    // Exactly length bytes (at least 1), as a plain byte array.
    std::vector<uint8_t> UnmarshalByteArray(int32_t length);

    // The text of n bytes of UTF-8, each maximal invalid subpart replaced by
    // U+FFFD (as a UTF-8 decoder with replacement does).
    static std::string DecodeUtf8(const uint8_t* p, size_t n);

private:
    bool Remains(int32_t n) const { return _pos >= 0 && _pos <= _data.Length() - n; }
    const uint8_t* At() const { return _data.Buffer() + _pos; }
    void Append(const uint8_t* p, int32_t n) { _data.Insert(p, n); }
    template <typename U>
    U ReadBE(const char* what);
    [[noreturn]] void Fail(const char* what, int32_t pos, int32_t length) const;

    Authc::Octets _data;
    int32_t _pos = 0;
};

}  // namespace Authc
