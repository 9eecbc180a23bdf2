/*
 * Copies TiliData's two texts into the labels after the frame's updates, skipping a null label.
 */
#include "economy/EnergyJudge.h"

#include "economy/TiliData.h"
#include "engine/ui/UILabel.h"

void EnergyJudge::LateUpdate() {
  TiliData* tili = TiliData::Instance();
  if (energyLable) energyLable->SetText(tili->energyCountTxt());
  if (timeLable) timeLable->SetText(tili->timeCountTxt());
}
