/*
 * Loads the song table, then calls the keep-screen-on hook if one is set.
 */
#include "data/FileController.h"

#include "data/CSV.h"
#include "data/SavedDataHooks.h"

void FileController::Start() {
  CSV::GetInstance()->loadFile();
  if (auto& keepScreenOn = SavedDataHooks::Current().keepScreenOn) keepScreenOn();
}
