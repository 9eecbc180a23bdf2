#pragma once
// Builds the purchase shop panel ("IAPShop", hidden; returned) under `ui`, and its "ShopBtn" on the main
// menu's top bar `top`, which opens it.
class GameObject;

GameObject* BuildIAPShopPanel(GameObject* ui, GameObject* top);
