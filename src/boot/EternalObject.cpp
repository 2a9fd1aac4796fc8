/*
 * Has the main world keep the object from Awake on.
 */
#include "boot/EternalObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace gs {

void EternalObject::Awake() { World::Main().DontDestroyOnLoad(gameObject()); }

}  // namespace gs
