/*
 * Reads and sets the time values of the current world. World::Frame updates them at its start, so
 * the steps of one frame see the same times.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

float Time::deltaTime() { return World::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
// The total is kept as a double; past 16384 seconds a float moves in steps of about 2 ms, which
// timeAsDouble avoids.
float Time::time() { return float(World::Current().time().time); }
double Time::timeAsDouble() { return World::Current().time().time; }
float Time::unscaledTime() { return float(World::Current().time().unscaledTime); }
float Time::timeScale() { return World::Current().time().timeScale; }
// A negative scale becomes 0, so scaled time can stand still but not run backwards.
void Time::SetTimeScale(float scale) { World::Current().time().timeScale = scale < 0 ? 0 : scale; }
int Time::frameCount() { return World::Current().time().frameCount; }
int Time::targetFrameRate() { return World::Current().time().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { World::Current().time().targetFrameRate = fps; }
float Time::realtimeSinceStartup() { return float(World::Current().time().realtimeSinceStartup); }
