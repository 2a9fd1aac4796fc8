#include "net/Protocol.h"

#include "net/MarshalException.h"
#include "net/OctetsStream.h"

namespace Authc {

// Cut reads the frame header straight from the storage instead of through
// OctetsStream: an incomplete tail is the normal state of a receive buffer, and
// throwing for it on every block would cost more than the cut itself. The
// outcome is the same as UnmarshalString + UnmarshalInt32 + UnmarshalOctets(m),
// except that the data are slices of the buffer's storage: one allocation per
// cut (the new storage for what is left) instead of one per record.

Authc::Octets Protocol::Encode() const {
    Authc::Octets out;
    EncodeTo(out);
    return out;
}

void Protocol::EncodeTo(Authc::Octets& out) const {
    if (type.size() > 0x7FFF)
        throw MarshalException("MarshalString length = " + std::to_string(type.size()) + " exceeds 32767");
    const auto n = static_cast<int32_t>(type.size());
    const int32_t m = data.Length();
    out.Resize(out.Length() + kHeaderBytes + n + m);
    uint8_t header[4] = {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
    out.Insert(header, 2);
    out.Insert(reinterpret_cast<const uint8_t*>(type.data()), n);
    const auto um = static_cast<uint32_t>(m);
    header[0] = static_cast<uint8_t>(um >> 24);
    header[1] = static_cast<uint8_t>(um >> 16);
    header[2] = static_cast<uint8_t>(um >> 8);
    header[3] = static_cast<uint8_t>(um);
    out.Insert(header, 4);
    out.Insert(data.Buffer(), m);
}

std::optional<std::string> Protocol::Cut(Authc::Octets& buffer, std::vector<Protocol>& out, int32_t maxFrame) {
    const uint8_t* b = buffer.Buffer();
    const int64_t length = buffer.Length();
    int64_t consumed = 0;
    bool sliced = false;
    std::optional<std::string> error;
    while (consumed < length) {
        const int64_t left = length - consumed;
        const uint8_t* p = b + consumed;
        if (left < 2) break;
        const auto n = static_cast<int16_t>((p[0] << 8) | p[1]);
        if (n < 0) {
            error = "record frame at offset " + std::to_string(consumed) + ": negative type length " +
                    std::to_string(n);
            break;
        }
        if (kHeaderBytes + int64_t{n} > maxFrame) {
            error = "record frame at offset " + std::to_string(consumed) + ": type length " + std::to_string(n) +
                    " exceeds the largest frame of " + std::to_string(maxFrame) + " bytes";
            break;
        }
        if (left < kHeaderBytes + int64_t{n}) break;
        const uint8_t* q = p + 2 + n;
        const auto m = static_cast<int32_t>((uint32_t{q[0]} << 24) | (uint32_t{q[1]} << 16) |
                                            (uint32_t{q[2]} << 8) | uint32_t{q[3]});
        if (m < 0) {
            error = "record frame at offset " + std::to_string(consumed) + ": negative data length " +
                    std::to_string(m);
            break;
        }
        const int64_t frame = kHeaderBytes + int64_t{n} + m;
        if (frame > maxFrame) {
            error = "record frame at offset " + std::to_string(consumed) + ": " + std::to_string(frame) +
                    " bytes exceed the largest frame of " + std::to_string(maxFrame) + " bytes";
            break;
        }
        if (left < frame) break;
        const auto at = static_cast<int32_t>(consumed + kHeaderBytes + n);
        out.emplace_back(OctetsStream::DecodeUtf8(p + 2, static_cast<size_t>(n)),
                         m > 0 ? Authc::Octets::Share(buffer, at, m, m) : Authc::Octets());
        sliced = sliced || m > 0;
        consumed += frame;
    }
    if (sliced) {
        // The records own the storage now; the rest starts over in new storage.
        Authc::Octets rest = Authc::Octets::ForOverwrite(buffer.Capacity());
        rest.Insert(b + consumed, static_cast<int32_t>(length - consumed));
        rest.Pos(buffer.Pos());
        buffer = std::move(rest);
    } else {
        buffer.Erase(0, static_cast<int32_t>(consumed));
    }
    return error;
}

}  // namespace Authc
