#pragma once
// Base of everything the engine stand-in owns and hands out: scene objects,
// components and assets. Owners hold std::shared_ptr; everyone else holds a
// a Handle (engine/core/Handle.h), so a destroyed object is detectable from
// the outside without dangling.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace gs {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

    // Unique for the life of the process; never reused.
    std::int64_t GetInstanceID() const { return mInstanceId; }

    // The engine type name ("GameObject", "Transform", "TextAsset", ...).
    virtual std::string_view TypeName() const { return "Object"; }

    // True once the object has been destroyed (or its destruction has been
    // carried out at the end of a frame). A destroyed object must not be used.
    bool IsDestroyed() const { return mDestroyed; }

protected:
    void MarkDestroyed() { mDestroyed = true; }

private:
    std::string mName;
    std::int64_t mInstanceId;
    bool mDestroyed = false;
    friend class World;
    friend class AssetBundle;
};

// Casts the shared owner of `obj` to T, or nullptr.
template <class T>
std::shared_ptr<T> SharedAs(Object* obj) {
    if (!obj) return nullptr;
    return std::dynamic_pointer_cast<T>(obj->shared_from_this());
}

}  // namespace gs
