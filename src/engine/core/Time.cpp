/*
 * Holds the frame's timing in file-wide variables that Set overwrites together and the getters
 * return as they are, while real time is worked out at each call from the main world's clock.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace gs {

namespace {
float gDelta = 0.0f;
float gTime = 0.0f;
long long gFrame = 0;
double gRealStart = 0.0;
}  // namespace

float Time::deltaTime() { return gDelta; }
float Time::time() { return gTime; }
long long Time::frameCount() { return gFrame; }
float Time::realtimeSinceStartup() {
    return static_cast<float>(World::Main().GetClock().Now() - gRealStart);
}

void Time::Set(float dt, float t, long long frame) {
    gDelta = dt;
    gTime = t;
    gFrame = frame;
}

void Time::SetRealStart(double start) { gRealStart = start; }

}  // namespace gs
