/*
 * Keeps the clock shift in a PerWorld, so each World starts at 0.
 */
#include "economy/DeviceClock.h"

#include "data/PerWorld.h"

namespace {
PerWorld<double> gShift{0.0};
}

double DeviceClock::Shift() { return gShift; }
void DeviceClock::SetShift(double seconds) { gShift = seconds; }
