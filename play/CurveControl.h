#pragma once
// A scripted bend driver: walks along the track at 100 units per second and applies the
// bends of its first script one after another, repeating. Each item's bend approaches from
// `dis` ahead (its bias closing in), is reached, then unwinds over `region`. Bends larger
// than `startBendLimit` are held at that limit while they approach and grow to full size in
// the first `bend10Region` of the unwind. Writes the curved track's four values every frame.
#include <vector>

#include "engine/core/Component.h"

struct CurveSettingItem {
  int dis = 0;
  float region = 0;
  int x = 0;  // vertical bend
  int y = 0;  // horizontal bend
};

struct LevelCurveSetting {
  std::vector<CurveSettingItem> items;
};

class CurveControl : public Component {
 public:
  std::vector<LevelCurveSetting> levels;

  float nowZ = 0;
  float itemZ = 0, itemRegion = 0;
  int itemindex = 0;
  float posWan = 0, posZhi = 0;
  float endX = 0, endY = 0;
  float bend10Regionx = 0, bend10Regiony = 0;
  float bend10Region = 0.3f;
  float startBendLimit = 10;
  float targetX = 0, targetY = 0;
  bool isDebug = false;
  float debug_nowDis = 0;

  // The bend to apply for a target `bend` whose full size is `end`, at the current point.
  float ModifyBend(float bend, float end) const;
  float GetTargetBendX() const { return targetX; }
  float GetTargetBendY() const { return targetY; }
  float GetModifiedBendX() const { return ModifyBend(targetX, bend10Regionx); }
  float GetModifiedBendY() const { return ModifyBend(targetY, bend10Regiony); }

  // One frame's step of `dt` seconds (Update runs it with the frame time).
  void Step(float dt);

 protected:
  void Update() override;

 private:
  float Unwound() const;
};
