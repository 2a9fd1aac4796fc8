#pragma once
// Protocol: one network record, a type text and an opaque payload, with its
// frame on the wire and the cutting of a received byte stream into records.
//
// Frame, big-endian: int16 n, n bytes of Type (UTF-8), int32 m, m bytes of Data.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/Octets.h"

namespace Authc {

class Protocol {
public:
    // The bytes of a frame besides its Type and Data: the two counts.
    static constexpr int32_t kHeaderBytes = 2 + 4;
    // The keep-alive record's type; its frame is 31 bytes.
    static constexpr std::string_view KeepAliveType = "Protocol.Common.KeepAlive";
    // The default largest frame accepted by Cut (the build setting net.max.frame).
    static constexpr int32_t DefaultMaxFrame = 16 * 1024 * 1024;

    Protocol() = default;
    Protocol(std::string t, Authc::Octets d) : type(std::move(t)), data(std::move(d)) {}

    const std::string& Type() const { return type; }
    void Type(std::string t) { type = std::move(t); }
    Authc::Octets& Data() { return data; }
    const Authc::Octets& Data() const { return data; }
    void Data(Authc::Octets d) { data = std::move(d); }

    // About the bytes of memory this record holds: what a queue of records
    // is bounded by.
    int64_t Footprint() const {
        return static_cast<int64_t>(sizeof(Protocol) + type.size()) + data.Capacity();
    }

    // The keep-alive record: KeepAliveType with empty data.
    static Protocol KeepAlive() { return Protocol(std::string(KeepAliveType), Authc::Octets()); }

    // This record's frame. Throws MarshalException for a type longer than
    // 32767 UTF-8 bytes.
    Authc::Octets Encode() const;
    // Appends this record's frame to out (no intermediate buffer).
    void EncodeTo(Authc::Octets& out) const;

    // Cuts every whole frame from the front of buffer, appending the records
    // to out in order, and removes their bytes from buffer; an incomplete frame
    // stays at the front for the next call. Returns nothing when the stream is
    // sound, or the description of a frame that can never be cut: a negative
    // text or data count, or a frame larger than maxFrame bytes. Records before
    // a bad frame are still cut and removed; the bad frame stays at the front,
    // and the caller is expected to give up on the stream. The records' data
    // are slices of buffer's storage, not copies: once a record with data is
    // cut, buffer moves what is left to storage of its own (of the same
    // capacity), and the old storage lives on with the records.
    [[nodiscard]] static std::optional<std::string> Cut(Authc::Octets& buffer, std::vector<Protocol>& out,
                                                        int32_t maxFrame = DefaultMaxFrame);

private:
    std::string type;
    Authc::Octets data;
};

}  // namespace Authc
