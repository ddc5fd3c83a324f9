// The game scene: camera, note container, lane anchors, lines, background,
// health bar, HUD, music clock and the match controller.
#pragma once
#include <string>

namespace nf {

struct GameScene {
  static inline const std::string SCENE_GAME = "Game";
  /// The menus a match goes back to (the menus register the real scenes).
  static inline const std::string SCENE_HOME = "Home";
  static inline const std::string SCENE_LEVEL_SELECT = "LevelSelect";
  /// Lane anchors: x of the four lanes and the spawn line's y.
  static constexpr float kLaneX[4] = {-2.4f, -0.8f, 0.8f, 2.4f};
  static constexpr float kSpawnY = 6.5f;
  static constexpr float kTopY = 5.0f;
  static constexpr float kMissY = -4.1f;
  /// Registers the scene under SCENE_GAME.
  static void Register();
  /// Reloads the running match's scene (the level control's jumps, through
  /// app/); nothing without a match.
  static void ReloadRunningMatch();
};

}  // namespace nf
