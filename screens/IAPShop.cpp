/*
 * Shows or hides the panel and, each frame, takes a formatted price of "-" as a product the store
 * has not yet answered for.
 */
#include "screens/IAPShop.h"

#include "bridges/IAPBusiness.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"

void IAPShop::Open() { gameObject()->SetActive(true); }
void IAPShop::Close() { gameObject()->SetActive(false); }

void IAPShop::Update() {
  if (!status) return;
  bool waiting = false;
  for (const IAPItem& item : IAPBusiness::Items()) waiting = waiting || item.formattedPrice == "-";
  status->text = waiting ? "Connecting to the store..." : "";
}
