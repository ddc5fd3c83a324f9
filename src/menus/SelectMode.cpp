/*
 * Keeps the chosen difficulty and shows its matching object, starting from the level controller's
 * setting when there is one.
 */
#include "menus/SelectMode.h"

#include "services/AdsManager.h"

namespace nf {

// Wraps both ways: 2 + 1 gives 0, while 0 - 1 leaves -1 after the remainder, which adding 3 turns
// into 2.
SelectMode::DifficultMode SelectMode::Step(DifficultMode mode, int delta) {
  int v = (static_cast<int>(mode) + delta) % 3;
  if (v < 0) v += 3;
  return static_cast<DifficultMode>(v);
}

void SelectMode::Start() {
  if (LevelController::ins) currentDifficultMode = LevelController::ins->gameDifficultMode;
  Refresh();
}

void SelectMode::SetMode(DifficultMode mode) {
  currentDifficultMode = mode;
  Refresh();
}

// List order must follow the enum's values, as the index picks the object; empty entries are
// skipped.
void SelectMode::Refresh() {
  for (size_t i = 0; i < listDifficultMode.size(); ++i)
    if (SceneObject* o = listDifficultMode[i].get())
      o->SetActive(static_cast<int>(i) == static_cast<int>(currentDifficultMode));
}

void SelectMode::NextMode() {
  SetMode(Step(currentDifficultMode, 1));
  AskForBreak();
}

void SelectMode::PreviousMode() {
  SetMode(Step(currentDifficultMode, -1));
  AskForBreak();
}

// The advert manager's own gates decide whether a break shows; the choice
// has already changed either way.
void SelectMode::AskForBreak() {
  if (AdsManager* ads = AdsManager::ins)
    ads->ShowAdsAndLoading(
        false, [](bool) {}, [] {});
}

}  // namespace nf
