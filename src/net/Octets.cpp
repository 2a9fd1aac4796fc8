/*
 * Manages a byte array through a shared pointer plus separate length and capacity counts. Every
 * insert ends in the four-argument Insert, which has Resize make room before it moves the tail and
 * copies the new bytes. Share only adds a reference to the array, while copying allocates a new
 * one.
 */
#include "net/Octets.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace Authc {

namespace {

std::shared_ptr<uint8_t[]> Allocate(int32_t size) {
    // make_shared<T[]> value-initialises: new storage is zeroed.
    return std::make_shared<uint8_t[]>(static_cast<size_t>(size));
}

}  // namespace

Octets::Octets(int32_t size) {
    if (size > 0) {
        _buffer = Allocate(size);
        _capacity = size;
    }
}

Octets Octets::ForOverwrite(int32_t size) {
    Octets o;
    if (size > 0) {
        o._buffer = std::make_shared_for_overwrite<uint8_t[]>(static_cast<size_t>(size));
        o._capacity = size;
    }
    return o;
}

Octets::Octets(const uint8_t* data, int32_t size) : Octets(data, 0, size) {}

Octets::Octets(const uint8_t* data, int32_t pos, int32_t size) {
    if (size > 0) {
        _buffer = Allocate(size);
        // With null data the bytes stay zero, yet they count as valid: the length is still size.
        if (data) std::memcpy(_buffer.get(), data + pos, static_cast<size_t>(size));
        _length = _capacity = size;
    }
}

Octets::Octets(const Octets& x) : _length(x._length), _capacity(x._capacity), _pos(x._pos) {
    if (x._buffer && x._capacity > 0) {
        _buffer = Allocate(x._capacity);
        // Copies the full capacity, not just the valid bytes, since Length(int32_t) can later
        // bring the rest into view.
        std::memcpy(_buffer.get(), x._buffer.get(), static_cast<size_t>(x._capacity));
    }
}

Octets& Octets::operator=(const Octets& x) {
    if (this != &x) {
        // The copy is complete before anything here changes, so a failed allocation leaves this
        // buffer as it was.
        Octets copy(x);
        *this = std::move(copy);
    }
    return *this;
}

Octets::Octets(Octets&& x) noexcept
    : _buffer(std::move(x._buffer)),
      _length(std::exchange(x._length, 0)),
      _capacity(std::exchange(x._capacity, 0)),
      _pos(std::exchange(x._pos, 0)) {}

Octets& Octets::operator=(Octets&& x) noexcept {
    if (this != &x) {
        _buffer = std::move(x._buffer);
        _length = std::exchange(x._length, 0);
        _capacity = std::exchange(x._capacity, 0);
        _pos = std::exchange(x._pos, 0);
    }
    return *this;
}

Octets Octets::Share(const Octets& x) {
    Octets o;
    o._buffer = x._buffer;
    o._length = x._length;
    o._capacity = x._capacity;
    return o;
}

Octets Octets::Share(const Octets& x, int32_t pos, int32_t length, int32_t capacity) {
    Octets o;
    if (capacity <= 0) return o;
    // Points at pos but shares ownership of x's whole array, which therefore lives as long as this
    // window does.
    o._buffer = std::shared_ptr<uint8_t[]>(x._buffer, x._buffer.get() + pos);
    o._length = length;
    o._capacity = capacity;
    return o;
}

void Octets::Insert(const uint8_t* data, int32_t length) { Insert(data, 0, length, _length); }

void Octets::Insert(const uint8_t* data, int32_t length, int32_t pos) { Insert(data, 0, length, pos); }

void Octets::Insert(const uint8_t* data, int32_t start, int32_t length, int32_t pos) {
    if (!data || length < 1) return;
    // Written as a subtraction because the sum _length + length could itself overflow.
    if (length > INT32_MAX - _length) throw std::length_error("Octets.Insert: buffer cannot grow past 2 GiB");
    // data may point into our own storage, which Resize is about to replace.
    std::shared_ptr<uint8_t[]> keep;
    if (_capacity < _length + length) keep = _buffer;
    Resize(_length + length);
    uint8_t* b = _buffer.get();
    // Inserting 2 bytes at index 1 of 5 moves 4 bytes from index 1 to 3, which frees indexes 1 and
    // 2.
    if (pos < _length) std::memmove(b + pos + length, b + pos, static_cast<size_t>(_length - pos));
    std::memmove(b + pos, data + start, static_cast<size_t>(length));
    _length += length;
}

void Octets::Resize(int32_t size) {
    if (_capacity >= size) return;
    auto grown = Allocate(size);
    // The old capacity is copied, including bytes past the length; the part beyond it is zero from
    // Allocate.
    if (_buffer && _capacity > 0) std::memcpy(grown.get(), _buffer.get(), static_cast<size_t>(_capacity));
    _buffer = std::move(grown);
    _capacity = size;
}

void Octets::Erase(int32_t pos, int32_t length) {
    if (length <= 0) return;
    uint8_t* b = _buffer.get();
    // The ranges may overlap, hence memmove. Erasing 3 bytes at index 2 of 10 moves the last 5
    // from index 5 to 2.
    std::memmove(b + pos, b + pos + length, static_cast<size_t>(_length - pos - length));
    _length -= length;
}

}  // namespace Authc
