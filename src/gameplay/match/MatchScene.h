// What the parts of a match share: the objects the game scene is built with,
// the stage and the tap area the stage load puts in place, what the match
// plays, and the player's settings for the match. The controller is one (it derives from it,
// so these keep their names on it); a part reads here what it needs and
// reaches nothing of the controller through it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "level/MatchChoice.h"

namespace nf {

class Camera;
class GameUI;
class HealthBar;
class MapData;
class MusicController;
class SceneObject;
class Transform;

/// The scene objects, stage and song one match plays with.
struct MatchScene {
  /// The player's settings for the running match, copied from the saved
  /// settings when the game scene opens (the settings screen owns them).
  static inline bool isDisplayOpNote = true;
  static inline int timeNoteDelay = 0;  // milliseconds

  // --- set where the scene is built
  /// Parent of every note: the whole field moves by moving it.
  SceneObject* boxsContainer = nullptr;
  /// One anchor per lane: a note's x, and the spawn line's y.
  std::vector<Transform*> defaulBoxPos;
  Handle<Camera> mainCamera;
  Handle<MusicController> musicController;
  Transform* bottom1Transform = nullptr;  // the miss line
  Transform* topTransform = nullptr;      // a note below it is on screen
  /// The tap area's template when the stage names none, and the hit effect's.
  std::string gDefaultTapArea;
  std::string touchEffectPrefab;
  Handle<HealthBar> healthBar;
  Handle<GameUI> gameUI;

  // --- put in place by the stage load
  /// Parent of the stage; the camera focus moves it.
  SceneObject* background = nullptr;
  MapData* mapData = nullptr;
  /// The tap area; its world y is the tap line (GameConst::TapLineY without one).
  Transform* tTapArea = nullptr;
  /// Why the stage or its chart could not be loaded; empty when they were.
  std::string loadError;

  // --- what the match plays
  /// Song, mode, difficulty, side, boosts and a generated song, read from
  /// the level control once as the match wakes.
  MatchChoice choice;
  /// The song's (initGame).
  std::string songID;
  bool isDataSwap = false;
};

}  // namespace nf
