#include "engine/capture/CameraPasses.h"

#include "engine/capture/CameraView.h"

namespace gs {

void CameraPasses::Apply(const CameraView&, World&) {}

}  // namespace gs
