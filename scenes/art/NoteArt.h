#pragma once
// The note template of the play scene: a block on a child that sways, spins and beats, its
// shadows on the road, and the long notes' tails. The materials and meshes are made once per
// scene (NoteLooks) and shared by every note the controller takes from its pool.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class GameObject;
class RhythmGameController;

struct NoteLooks {
  std::shared_ptr<Material> box[7];   // Red, Blue, pink, green, purple, yellow, gold
  std::shared_ptr<Material> tail[7];  // Red, blue, Pink, Green, Purple, Yellow, gray
  std::shared_ptr<Material> shadow;
  std::shared_ptr<Mesh> boxMesh, longBoxMesh, tailMesh, shadowMesh;
};

// The looks in the theme's note colours.
std::shared_ptr<NoteLooks> MakeNoteLooks();

// A note: the logic (NoteObject) on the root, the look on the child "NoteObj", tails on
// "RedTail" and "BlueTail". Made switched off; the controller switches it on when it takes it.
GameObject* BuildNote(const std::shared_ptr<NoteLooks>& looks);

// The controller's note template: notes in looks made once for the scene.
void SetNoteTemplate(RhythmGameController* controller);
