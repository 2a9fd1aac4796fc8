/*
 * Gives every engine object its id at construction, drawn from one atomic counter so that objects
 * built on different threads never share one.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace gs {

namespace {
std::int64_t NextInstanceId() {
    static std::atomic<std::int64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Object::Object() : mInstanceId(NextInstanceId()) {}
Object::Object(std::string name) : mName(std::move(name)), mInstanceId(NextInstanceId()) {}
Object::~Object() = default;

}  // namespace gs
