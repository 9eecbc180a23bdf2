/*
 * Advances a distance counter and turns a repeating list of bends into the shared curved track's
 * values. Step picks an item, fixes where it is reached (posWan) and fully unwound (posZhi), then
 * passes the plain target through ModifyBend.
 */
#include "play/CurveControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/CurvedTrack.h"

float CurveControl::Unwound() const {
  if (posZhi <= posWan) return 1.0f;
  return std::clamp((nowZ - posWan) / (posZhi - posWan), 0.0f, 1.0f);
}

// `end` is the bend left at `bend10Region`, so that the ramp meets the plain unwind there. With
// the defaults and a bend of 40, it climbs from 10 to 28 at u = 0.3, where 40 x 0.7 is also 28.
float CurveControl::ModifyBend(float bend, float end) const {
  if (std::fabs(bend) <= startBendLimit) return bend;
  const float s = bend < 0 ? -1.0f : 1.0f;
  if (nowZ < posWan) return s * startBendLimit;
  const float u = Unwound();
  if (u < bend10Region) {
    return s * (startBendLimit + (std::fabs(end) - startBendLimit) * std::clamp(u / bend10Region, 0.0f, 1.0f));
  }
  return bend;
}

void CurveControl::Step(float dt) {
  nowZ += 100.0f * dt;
  debug_nowDis = nowZ;
  if (levels.empty() || levels[0].items.empty()) return;
  const std::vector<CurveSettingItem>& items = levels[0].items;
  if (nowZ > itemZ + itemRegion) {
    if (itemindex < 0 || itemindex >= int(items.size())) itemindex = 0;
    const CurveSettingItem& item = items[size_t(itemindex)];
    endX = float(item.x);
    endY = float(item.y);
    bend10Regionx = endX * (1.0f - bend10Region);
    bend10Regiony = endY * (1.0f - bend10Region);
    itemRegion = item.region * 0.995f;
    // Counted from the current position: picked at 2 with dis 50 and region 100, an item is
    // reached at 52 and ends at 151.5.
    itemZ = posWan = nowZ + float(item.dis);
    posZhi = posWan + itemRegion;
    itemindex = (itemindex + 1) % int(items.size());
  }
  if (itemRegion <= 0) return;
  if (nowZ < posWan) {
    targetX = endX;
    targetY = endY;
    CurvedTrack::Current().verticalBend = ModifyBend(targetX, bend10Regionx);
    CurvedTrack::Current().horizontalBend = ModifyBend(targetY, bend10Regiony);
    CurvedTrack::Current().verticalBias = CurvedTrack::Current().horizontalBias = posWan - nowZ;
  } else if (nowZ < posZhi) {
    const float u = Unwound();
    targetX = endX * (1.0f - u);
    targetY = endY * (1.0f - u);
    CurvedTrack::Current().verticalBend = ModifyBend(targetX, bend10Regionx);
    CurvedTrack::Current().horizontalBend = ModifyBend(targetY, bend10Regiony);
    CurvedTrack::Current().verticalBias = CurvedTrack::Current().horizontalBias = 0;
  }
}

void CurveControl::Update() { Step(Time::deltaTime()); }
