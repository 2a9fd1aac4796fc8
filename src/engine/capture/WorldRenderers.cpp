#include "engine/capture/WorldRenderers.h"

#include "engine/capture/CameraView.h"

namespace gs {

void WorldRenderers::Draw(const CameraView&, World&) {}

}  // namespace gs
