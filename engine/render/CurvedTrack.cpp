/*
 * Serves the bend values from the current world's services.
 */
#include "engine/render/CurvedTrack.h"

#include "engine/core/WorldService.h"

CurvedTrack& CurvedTrack::Current() { return WorldService<CurvedTrack>(); }
