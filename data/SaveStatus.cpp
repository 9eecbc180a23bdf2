/*
 * Turns the state of the current world's preference store into text for the player. The store is
 * looked up anew on each call, so nothing is remembered here between calls. A world without a
 * store reads as one with no problem and nothing left to save.
 */
#include "data/SaveStatus.h"

#include "engine/core/World.h"

namespace {

PreferenceStore* TheStore() { return World::Current().GetService<PreferenceStore>(); }

std::string Reason(SaveProblem problem) {
  switch (problem) {
    case SaveProblem::None:
      return "";
    case SaveProblem::DiskFull:
      return "the disk is full";
    case SaveProblem::ReadOnly:
      return "the data folder is read-only";
    case SaveProblem::CannotWrite:
      return "the data folder cannot be written";
  }
  return "";
}

}  // namespace

SaveProblem SaveStatus::Problem() {
  PreferenceStore* store = TheStore();
  return store ? store->saveProblem() : SaveProblem::None;
}

int SaveStatus::SavedAgainCount() {
  PreferenceStore* store = TheStore();
  return store ? store->savedAgainCount() : 0;
}

std::string SaveStatus::NoticeText(SaveProblem problem) {
  return problem == SaveProblem::None ? std::string() : "Progress cannot be saved: " + Reason(problem);
}

std::string SaveStatus::SaveBeforeClosing() {
  PreferenceStore* store = TheStore();
  if (!store || store->SaveBeforeClosing()) return "";
  // Counted after the failed try, so it covers what that try left unstored; 1 gives "(1 change
  // lost)", 3 gives "(3 changes lost)".
  const size_t lost = store->unsavedChanges();
  // A store that is only waiting for another writer has no problem of its own to name.
  const std::string why =
      store->saveProblem() == SaveProblem::None ? "the store is busy" : Reason(store->saveProblem());
  return "progress not saved: " + why + " (" + std::to_string(lost) + (lost == 1 ? " change" : " changes") + " lost)";
}
