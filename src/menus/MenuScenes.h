// The menu screens' scenes, registered by name, and the level-control hooks
// that the scene road fills.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace nf {

class AudioClip;

struct MenuScenes {
  /// Registers every menu scene (one line a screen, see SceneController.h).
  static void Register();
  /// Fills LevelController's hooks: a level jump reloads the running match,
  /// and a preloaded stage's instrumental plays while week select shows.
  static void ConnectLevelHooks();
  /// The week-select screen is loaded and shown; set by that screen.
  static inline std::function<bool()> weekSelectShown;
  /// The instrumental clip of a stage template; null when it has none.
  static std::shared_ptr<AudioClip> StageInstrumental(const std::string& stagePath);
};

}  // namespace nf
