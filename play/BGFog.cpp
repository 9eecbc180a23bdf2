/*
 * Writes its colour into the current render settings; later fog writes replace it.
 */
#include "play/BGFog.h"

#include "engine/render/RenderSettings.h"

void BGFog::Start() { RenderSettings::Current().fogColor = color; }
