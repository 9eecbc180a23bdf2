/*
 * Adds `speed` to a running offset each frame and writes it to the material, so everything drawn
 * with that material scrolls together.
 */
#include "play/UVmove.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void UVmove::Start() {
  if (!material)
    if (MeshRenderer* r = gameObject()->GetComponent<MeshRenderer>()) material = r->sharedMaterial;
}

void UVmove::Update() {
  sp += speed;
  if (material) material->SetTextureOffset("_MainTex", i ? Vector2{sp, 0} : Vector2{0, sp});
}
