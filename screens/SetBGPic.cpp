#include "screens/SetBGPic.h"

#include "data/CSV.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/ui/UITexture.h"

SetBGPic* SetBGPic::instance() { return FindSingleton<SetBGPic>(); }

void SetBGPic::Awake() { RegisterSingleton<SetBGPic>(this); }

void SetBGPic::SetPic(int ID) {
  UITexture* texture = GetComponent<UITexture>();
  if (!texture) return;
  if (!texture->Load("Cover/" + CSV::GetInstance()->getString(ID, 2))) texture->SetTexture(nullptr);
}
