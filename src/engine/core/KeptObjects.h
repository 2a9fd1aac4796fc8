#pragma once
// Objects that scripts make with a constructor (a material, say) and that
// nothing in the world owns: they are kept here until they are destroyed
// (Object.Destroy), as an engine keeps an asset made at run time.
#include <memory>

#include "engine/core/Object.h"

namespace gs {

class KeptObjects {
public:
    // Keeps `obj` alive until Release; returns it.
    static std::shared_ptr<Object> Keep(std::shared_ptr<Object> obj);
    // Lets go of `obj`; false when it was not kept.
    static bool Release(const Object* obj);
    static std::size_t Count();
    // Tests: lets go of everything.
    static void ResetForTests();
};

}  // namespace gs
