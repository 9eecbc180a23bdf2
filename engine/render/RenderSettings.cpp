/*
 * Hands out the fog settings held as the current world's service.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/WorldService.h"

RenderSettings& RenderSettings::Current() { return WorldService<RenderSettings>(); }
