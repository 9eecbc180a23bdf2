#pragma once
// The energy pieces the menus share: the labels of the top bar ("Top/TiLi": count and
// countdown, kept by EnergyJudge) and the buy panel ("buyTiLi", hidden until a start lacks
// energy). Used by the scene builders only.
class BuyTiLi;
class EnergyJudge;
class GameObject;

namespace EnergyParts {

// "TiLi" under `top`, at (x, y): a bolt, the count ("num") and the countdown ("time").
EnergyJudge* BuildEnergyLabels(GameObject* top, float x, float y);
// "buyTiLi" under `ui`, drawn above everything at `depth`.
BuyTiLi* BuildBuyPanel(GameObject* ui, int depth);

}  // namespace EnergyParts
