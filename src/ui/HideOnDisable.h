// An object that hides itself whenever it is disabled, also when a parent is
// switched off: it stays hidden when the parent shows again.
#pragma once
#include "engine/core/Object.h"

namespace nf {

class HideOnDisable : public Component {
 protected:
  void OnDisable() override { gameObject().SetActive(false); }
};

}  // namespace nf
