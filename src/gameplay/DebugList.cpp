/*
 * Registers console commands that change static or singleton state, so their handlers capture
 * nothing of this component.
 */
#include "gameplay/DebugList.h"

#include "engine/debug/DebugConsole.h"
#include "gameplay/GameController.h"
#include "gameplay/MapData.h"
#include "level/LevelController.h"

namespace nf {

void DebugList::Start() {
  for (const Handle<SceneObject>& o : listTestGameObject)
    if (o) o->SetActive(false);
  DebugConsole::Register("kc", "Khong chet", [](const std::vector<std::string>& args) {
    auto value = DebugConsole::IntArg(args, 0);
    // Tests whether a number was given, not its value, so "kc 0" passes.
    if (!value) {
      DebugConsole::Print("kc needs a number: 0 or more turns it on, below 0 off");
      return;
    }
    NotDie(*value);
  });
  DebugConsole::Register("sc", "Swap Character", [](const std::vector<std::string>&) { SwapCharacter(); });
}

void DebugList::NotDie(int value) { GameController::notDie = value >= 0; }

// The level's flag is toggled first and then copied to the running match, so both agree; without a
// level controller only the map is swapped.
void DebugList::SwapCharacter() {
  LevelController* lc = LevelController::ins;
  if (lc) lc->isSwapCharacter = !lc->isSwapCharacter;
  if (GameController* gc = GameController::THIS) {
    // The running match sings from the new side from here on.
    if (lc) gc->choice.swap = lc->isSwapCharacter;
    if (gc->mapData) gc->mapData->SwapCharacter();
  }
}

}  // namespace nf
