// The standard press feedback of a button: "clickText" and, when the player
// allows vibration, a medium haptic pulse.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace nf {

class ButtonController : public Component {
 public:
  Handle<Button> button;

 protected:
  void Start() override;
};

}  // namespace nf
