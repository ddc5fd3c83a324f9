// The menu screens' scenes, registered by name.
#pragma once

namespace nf {

struct MenuScenes {
  /// Registers every menu scene (one line a screen, see SceneController.h).
  static void Register();
};

}  // namespace nf
