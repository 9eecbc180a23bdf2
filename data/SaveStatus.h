#pragma once
// What the player is told about saving the progress: while the world's preference store
// cannot save (a full disk, a read-only data folder), a notice says so; once it saves again,
// that is said too; a run that ends with changes unsaved says why (and the app exits with a
// status of its own). Reads the world's PreferenceStore. Main thread only.
#include <string>

#include "engine/platform/PreferenceStore.h"

class SaveStatus {
 public:
  // Why the world's store cannot save now (None when it can, or when there is no store).
  static SaveProblem Problem();
  // How many times saving has worked again after failing.
  static int SavedAgainCount();

  // The notice for a problem: "Progress cannot be saved: the disk is full", "... the data
  // folder is read-only", "... the data folder cannot be written"; "" for None.
  static std::string NoticeText(SaveProblem problem);
  static constexpr const char* kSavedAgain = "Progress saved again";

  // The last try to save before the game closes: "" when everything is stored, else the
  // reason, as "progress not saved: the disk is full (3 changes lost)".
  static std::string SaveBeforeClosing();
};
