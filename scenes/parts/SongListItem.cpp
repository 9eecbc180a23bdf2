/*
 * Builds one song tile and hands its changeable parts to two components on the tile's root:
 * MusicItem for the cover, glow, lock and prices, and MedalControl for the badges. Widgets are
 * stacked by depth, from the glow at -1 through cover, disc and lock up to the medals at 10.
 * Alternatives for the same spot are all built here, and the components hold pointers to switch
 * between them.
 */
#include "scenes/parts/SongListItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "screens/MedalControl.h"
#include "screens/MusicItem.h"

using namespace UIKit;

GameObject* BuildSongListItem(GameObject* parent) {
  const UITheme& theme = UITheme::Current();
  GameObject* item = GameObject::Create("Item", parent);
  // Switched off before any component is added, so the tile is not live while its fields are still
  // being filled.
  item->SetActive(false);
  item->AddComponent<UIPanel>()->depth = 2;
  UISprite* frame = item->AddComponent<UISprite>();
  frame->spriteName = "rounded";
  frame->type = UISpriteType::Sliced;
  frame->SetDimensions(256, 256);
  frame->color = theme.itemFrame;
  item->AddComponent<UICollider>();
  item->AddComponent<UIDragScrollView>();
  MusicItem* m = item->AddComponent<MusicItem>();
  // At 300 against the frame's 256, the ring shows 22 units beyond the frame on each side.
  GameObject* glow =
      Sprite(item, "flashLight", {0, 0}, {300, 300}, "ring", {0.6f, 0.9f, 1.0f, 0.55f}, -1)->gameObject();
  m->flashLight = glow;
  m->coverPic = Picture(item, "cover", {0, 0}, {236, 236}, 1);
  // With a radius of 38 the disc's top reaches -120, so it overlaps the frame's bottom edge at
  // -128 by 8 units.
  GameObject* disc = Node(item, "movePan", {0, -158});
  Sprite(disc, "discBack", {0, 0}, {76, 76}, "circle", theme.discBack, 3);
  Sprite(disc, "ring", {0, 0}, {76, 76}, "ring", theme.cyan, 4);
  Text(disc, "di", {0, 0}, 30, "1", theme.text, UIPivot::Center, 5);
  // Turns the disc once through the tween's range every 4 seconds, without end. The range is not
  // set here, so it is the one TweenRotation starts with. The number is a child of the disc and
  // turns with it.
  TweenRotation* spin = disc->AddComponent<TweenRotation>();
  spin->duration = 4;
  spin->style = UITweenStyle::Loop;
  GameObject* locked = Node(item, "locked");
  // The same size as the cover and above it in depth, so it darkens the picture exactly; the
  // lock's icon and texts start at depth 7 to stay readable on it.
  UISprite* lockBg = Sprite(locked, "LockBG", {0, 0}, {236, 236}, "rounded", {0, 0.1f, 0.15f, 0.72f}, 6);
  m->LockBG = lockBg;
  Sprite(locked, "lockIcon", {0, 50}, {64, 64}, "lock", theme.text, 7);
  GameObject* starUnlock = Node(locked, "starUnlock", {0, -10});
  Sprite(starUnlock, "star", {-30, 0}, {40, 40}, "star", theme.gold, 7);
  m->unlockStarNumLable = Text(starUnlock, "num", {0, 0}, 32, "0", theme.text, UIPivot::Left, 8);
  m->starUnlock = starUnlock;
  // Shares its position with "starUnlock", so the two ways to open a song would overlap if both
  // were shown. The diamond price sits lower, at -82, clear of either.
  GameObject* adUnlock = Node(locked, "AD_Unlock", {0, -10});
  Text(adUnlock, "caption", {0, 18}, 22, "TRIAL", theme.dim, UIPivot::Center, 8);
  m->ADPerSlider = Bar(adUnlock, "ADPerSlider", {0, -12}, {150, 14}, theme.pink, false);
  m->unlockPerLabel = Text(adUnlock, "per", {0, -40}, 24, "0%", theme.text, UIPivot::Center, 8);
  m->AD_Unlock = adUnlock;
  GameObject* coin = Node(locked, "coin", {0, -82});
  Sprite(coin, "diamond", {-34, 0}, {30, 30}, "diamond", theme.cyan, 7);
  m->coinNumLabel = Text(coin, "num", {-14, 0}, 28, "0", theme.text, UIPivot::Left, 8);
  // The medal badges: the ordinary medal at the top right, the expert one at the top left.
  MedalControl* badge = item->AddComponent<MedalControl>();
  badge->isItemUI = true;
  GameObject* medals = Node(item, "medal");
  badge->CriclItem = Picture(medals, "CriclItem", {98, 98}, {92, 92}, 9);
  badge->CriclItem->gameObject()->SetActive(false);
  // Centred on CriclItem, one depth above it and 8 units smaller on each side (76 inside 92), so
  // CriclItem shows as a rim. Unlike the other two badges it is left on.
  badge->hardMedal = Picture(medals, "hardMedal", {98, 98}, {76, 76}, 10);
  badge->expMedal = Picture(medals, "expMedal", {-98, 98}, {76, 76}, 10);
  badge->expMedal->gameObject()->SetActive(false);
  return item;
}
