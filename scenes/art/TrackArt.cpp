#include "scenes/art/TrackArt.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "play/CreatObj.h"
#include "play/RhythmGameController.h"
#include "scenes/art/ArtBasics.h"
#include "screens/MoveTo.h"

using namespace Art;

GameObject* BuildGround(RhythmGameController* controller) {
  GameObject* ground = MakeRoot("Ground");
  ground->tag = "CreatObj";
  CreatObj* creat = ground->AddComponent<CreatObj>();
  creat->CanUpDown = true;
  creat->MaxHight = 0.9f;
  creat->stayTime = 8;
  creat->moveTime = 2;
  // Segments of cross bars on the road, laid ahead and carried towards the player at the
  // blocks' pace (about 30 units a second): one segment, 100 units from its origin onwards,
  // every 100 / Speed seconds, so that the road from the camera to the fog is always covered.
  creat->Speed = 30;
  {
    auto bars = MakeMaterial(MaterialKind::Additive, {0.55f, 0.5f, 1.0f, 0.35f});
    bars->SetTexture("_MainTex", StripeTexture("RoadBars", 1));
    auto barMesh = Mesh::TrackSegment(5.0f, 100, 24);
    creat->obj = [bars, barMesh, speed = creat->Speed](GameObject* parent) {
      GameObject* seg = MakeObject("Segment", parent);
      seg->AddComponent<MoveTo>()->Z = speed;
      Draw(MakeObject("Bars", seg, {0, 0.015f, 0}), barMesh, bars);
      return seg;
    };
  }
  GameObject* track = MakeObject("Track", ground, {0, 0, -12});
  Draw(MakeObject("Road", track), Mesh::TrackSegment(5.2f, kTrackLength, 48),
       MakeMaterial(MaterialKind::Opaque, {0.26f, 0.22f, 0.46f, 1}));
  for (int lane = 0; lane < 2; ++lane) {
    const float x = lane == 0 ? -kLaneX : kLaneX;
    Draw(MakeObject("LaneStrip", track, {x, 0.01f, 0}), Mesh::TrackSegment(1.9f, kTrackLength, 48),
         MakeMaterial(MaterialKind::Opaque, {0.34f, 0.29f, 0.58f, 1}));
  }
  for (float x : {-2.55f, 0.0f, 2.55f})
    Draw(MakeObject("Edge", track, {x, 0.02f, 0}), Mesh::TrackSegment(0.1f, kTrackLength, 48),
         MakeMaterial(MaterialKind::Additive, {0.7f, 0.6f, 1.0f, 1.0f}));

  // The scenery the three sets share.
  GameObject* fixedObj = MakeObject("fixed_obj", ground);
  Draw(MakeObject("Field", fixedObj, {0, -0.6f, -12}), Mesh::TrackSegment(60, kTrackLength, 24),
       MakeMaterial(MaterialKind::Opaque, {0.16f, 0.12f, 0.3f, 1}));
  controller->fixed_obj = fixedObj;
  return ground;
}
