#pragma once
#include <functional>

namespace gs {
// Called by ParticleMovementBehaviour in every frame its system has no live
// particle.
using ParticleMoveFinishCallBack = std::function<void()>;
}  // namespace gs
