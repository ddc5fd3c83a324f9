/*
 * Turns key presses into calls on a singer found at start. Update sets the mode first, then passes
 * on arrow presses and releases; with no singer they do nothing.
 */
#include "gameplay/harness/TestCharacterController.h"

#include "engine/input/Input.h"
#include "gameplay/Character.h"

namespace nf {
namespace {
// The index is the direction number, so the order matters.
constexpr KeyCode kDirections[] = {KeyCode::LeftArrow, KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::RightArrow};
}

void TestCharacterController::Start() { character.Reset(FindObjectOfType<Character>()); }

void TestCharacterController::PressDirection(int direction) {
  Character* c = character.get();
  if (!c) return;
  if (isSingMode)
    c->Sing(direction);
  else if (isMissMode)
    c->MissNote(direction);
  else
    c->SingLongStart(direction);
}

// Only hold mode needs an end: sing and miss act on the press alone.
void TestCharacterController::ReleaseDirection(int direction) {
  Character* c = character.get();
  if (c && !isSingMode && !isMissMode) c->SingLongEnd(direction);
}

void TestCharacterController::Update() {
  // Both flags off means hold mode.
  if (Input::GetKeyDown(KeyCode::Alpha0)) isSingMode = isMissMode = false;
  if (Input::GetKeyDown(KeyCode::Alpha1)) {
    isSingMode = true;
    isMissMode = false;
  }
  if (Input::GetKeyDown(KeyCode::Alpha2)) {
    isSingMode = false;
    isMissMode = true;
  }
  for (int d = 0; d < 4; ++d)
    if (Input::GetKeyDown(kDirections[d])) PressDirection(d);
  for (int d = 0; d < 4; ++d)
    if (Input::GetKeyUp(kDirections[d])) ReleaseDirection(d);
}

}  // namespace nf
