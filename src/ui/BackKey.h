// The back key (Escape; Android back) on screens without an exit panel: it
// closes the popup shown last. Screens with an ExitGamePopup leave the key to
// it. Lives for the whole run (the app creates it).
#pragma once
#include "engine/core/Object.h"

namespace nf {

class BackKey : public Component {
 public:
  static BackKey* Create();

 protected:
  void Update() override;
};

}  // namespace nf
