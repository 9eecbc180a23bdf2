#pragma once
// The energy buy panel ("buyTiLi", with its BuyTiLi), hidden until a start or a replay lacks
// energy: the offers ("offers": +3 and +30 for diamonds, +6 free, full for a video), the
// notice when the time cannot be read ("noTimeTip"), the two tips ("TLFull",
// "noEnoughCoin") and "closeBtn". The rules are economy/TiliData's.
class BuyTiLi;
class GameObject;

// Under `ui`, drawn above everything of a lower depth at `depth`.
BuyTiLi* BuildBuyTiLiPanel(GameObject* ui, int depth);
