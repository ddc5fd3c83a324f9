// Development harness: plays a singer's poses from the keyboard without a
// chart. Keys 0/1/2 choose hold, sing or miss mode; the arrows are the
// directions (left 0, down 1, up 2, right 3). Nothing in the game creates it.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class Character;

class TestCharacterController : public Component {
 public:
  Handle<Character> character;
  bool isSingMode = false;
  bool isMissMode = false;

  void PressDirection(int direction);
  void ReleaseDirection(int direction);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace nf
