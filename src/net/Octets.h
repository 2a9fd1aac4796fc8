#pragma once
// Octets: the growable byte buffer of the network stack.
//
// Storage is reference counted so that Share() (the system's Octets(Octets x))
// can hand out a second buffer over the same bytes without copying; the read
// path parses the receive buffer that way. Growth replaces the storage, so a
// buffer that grows stops sharing with its old siblings. The C++ copy
// constructor and assignment are deep copies: a record handed to another thread
// owns its bytes.
#include <cstdint>
#include <memory>

namespace Authc {

class Octets {
public:
    // No storage, length 0, capacity 0.
    Octets() = default;
    // Zeroed storage of size bytes, length 0.
    explicit Octets(int32_t size);
    // Storage of size bytes whose contents are unspecified, length 0: for a
    // buffer every byte of which is written before it is read (a receive
    // buffer), where zeroing would be paid for nothing.
    static Octets ForOverwrite(int32_t size);
    // A copy of the first size bytes of data; length = capacity = size.
    Octets(const uint8_t* data, int32_t size);
    // A copy of the size bytes of data from index pos; length = capacity = size.
    Octets(const uint8_t* data, int32_t pos, int32_t size);

    // Deep copies: same length, capacity and Pos, storage of their own.
    Octets(const Octets& x);
    Octets& operator=(const Octets& x);
    // Moves leave x without storage.
    Octets(Octets&& x) noexcept;
    Octets& operator=(Octets&& x) noexcept;
    ~Octets() = default;

    // The system's sharing constructor Octets(Octets x): x's length and
    // capacity over x's very storage (no copy), Pos 0.
    static Octets Share(const Octets& x);
    // A buffer over x's storage from index pos (no copy): length valid bytes
    // and room for capacity, within x's capacity (the caller's limit). It
    // keeps the storage alive; writes within it reach x, growth moves it to
    // storage of its own.
    static Octets Share(const Octets& x, int32_t pos, int32_t length, int32_t capacity);

    // Append the first length bytes of data. Nothing happens for a null data
    // or length < 1; the storage grows to exactly the new length if needed.
    void Insert(const uint8_t* data, int32_t length);
    // Insert the first length bytes of data at index pos (0..Length, caller's
    // limit); the bytes from pos on move up first.
    void Insert(const uint8_t* data, int32_t length, int32_t pos);
    // As above, taking length bytes of data from index start.
    void Insert(const uint8_t* data, int32_t start, int32_t length, int32_t pos);

    // Capacity becomes at least size (exactly size when it grows), old bytes
    // kept, new bytes zero. Never shrinks, never changes Length.
    void Resize(int32_t size);
    // Length 0; storage, capacity and Pos stay.
    void Clear() { _length = 0; }
    // Remove length bytes at pos; the caller keeps pos + length within Length.
    void Erase(int32_t pos, int32_t length);

    // A free marker for the owner; no Octets operation reads or changes it.
    int32_t Pos() const { return _pos; }
    void Pos(int32_t pos) { _pos = pos; }
    // Valid bytes from index 0. Setting does not touch the storage; the caller
    // keeps the value within Capacity.
    int32_t Length() const { return _length; }
    void Length(int32_t length) { _length = length; }
    int32_t Capacity() const { return _capacity; }
    // The storage itself (Capacity bytes), null for a buffer that never held any.
    uint8_t* Buffer() { return _buffer.get(); }
    const uint8_t* Buffer() const { return _buffer.get(); }

    // True when both buffers are over the same storage.
    bool SharesWith(const Octets& x) const { return _buffer && _buffer == x._buffer; }

private:
    std::shared_ptr<uint8_t[]> _buffer;
    int32_t _length = 0;
    int32_t _capacity = 0;
    int32_t _pos = 0;
};

}  // namespace Authc
