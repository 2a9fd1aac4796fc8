/*
 * Keeps the shared list of enabled colliders that the queries walk, and tests an object's layer
 * against a mask.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

namespace {
std::vector<Collider*>& Enabled() {
    static std::vector<Collider*> list;
    return list;
}
}  // namespace

void Collider::OnEnable() { Enabled().push_back(this); }
void Collider::OnDisable() { std::erase(Enabled(), this); }

void Collider::ApplyFields(const nlohmann::json& f, const ObjectResolver&) { ReadField(f, "isTrigger", isTrigger); }

const std::vector<Collider*>& Collider::enabledColliders() { return Enabled(); }

bool Collider::InMask(int mask) const {
    int layer = gameObject() ? gameObject()->layer() : 0;
    // Bit number `layer` decides: mask ~(1 << 2) gives 0 for layer 2 and 1 for layer 3. The layer
    // must be 0 to 31.
    return ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

}  // namespace gs
