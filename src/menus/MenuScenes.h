// The menu screens' scenes, registered by name, and what the menus tell the
// layers below them.
#pragma once
#include <functional>

namespace nf {

struct MenuScenes {
  /// Registers every menu scene (one line a screen, see SceneController.h).
  static void Register();
  /// The week-select screen is loaded and shown; set by that screen. The
  /// preloaded stage's music plays only then.
  static inline std::function<bool()> weekSelectShown;
};

}  // namespace nf
