#pragma once
// The gift-code panel ("GiftPanel", with its GetGiftManager): a text field, a claim button and
// a close button; the gift table is the deployment's (GetGiftManager::LoadGiftTableText).
// Built switched off under `parent` (an object under a UIRoot); switch it on to show it.
class GameObject;
class GetGiftManager;

GetGiftManager* BuildGiftPanel(GameObject* parent);
