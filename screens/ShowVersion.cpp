/*
 * Writes the version label once and does not refresh it later.
 */
#include "screens/ShowVersion.h"

#include "bridges/Util.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"

void ShowVersion::Start() {
  if (UILabel* label = gameObject()->GetComponent<UILabel>()) label->text = "v:" + Util::AppVersion();
}
