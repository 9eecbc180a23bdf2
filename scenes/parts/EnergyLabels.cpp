/*
 * Hangs the bolt and both labels under one node, so the read-out moves as a whole, and gives the
 * labels, still empty, to the EnergyJudge on that same node.
 */
#include "scenes/parts/EnergyLabels.h"

#include "economy/EnergyJudge.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"

using namespace UIKit;

EnergyJudge* BuildEnergyLabels(GameObject* top, float x, float y) {
  const UITheme& theme = UITheme::Current();
  GameObject* tili = Node(top, "TiLi", {x, y});
  Sprite(tili, "icon", {0, 0}, {44, 44}, "bolt", theme.gold, 5);
  EnergyJudge* judge = tili->AddComponent<EnergyJudge>();
  judge->energyLable = Text(tili, "num", {28, 0}, 34, "", theme.text, UIPivot::Left);
  judge->timeLable = Text(tili, "time", {28, -34}, 22, "", theme.dim, UIPivot::Left);
  return judge;
}
