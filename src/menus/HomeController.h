// The home screen ("Home"): counts the visit and sends the player on, into
// mode select, or straight into the first match on the very first launch.
#pragma once
#include "menus/SceneController.h"

namespace nf {

class HomeController : public SceneController {
 public:
  /// The start button.
  void EnterGame();
  /// No match has ever been set up on this device.
  static bool IsFirstLaunch();
  static void BuildScene();

 protected:
  void Start() override;
};

}  // namespace nf
