// The scene road: the base of every menu screen's controller, the names of
// the shared scenes and the registry of scenes by name.
//
// A change (LoadScene) starts the next scene's background load at once, plays
// "confirmMenu", fires the screen's exit triggers, waits, shows the scene
// loading screen, waits again, then passes the advert gate: below `TPGSCSA`
// saved game plays ("number_time_play_game") the scene activates at once,
// else an interstitial is asked for and the scene activates when it is
// refused or closed. The loading screen survives the switch; the next
// screen's controller (or the match) ends it. A week start into the match
// (LoadGameScene) leaves the screen the same way on the one road into the
// match (menus/MatchRoad.h), which fetches the week's asset pack first when
// the song is not shipped.
//
// Each controller starts at most one change (`isLoadingScene`), except that a
// change that cannot happen (a scene that is not registered, a pack that did
// not load) logs, ends the loading screen and frees the controller again, so
// the player stays on a usable screen.
//
// Registering a screen is one line in menus/MenuScenes.cpp:
//
//   SceneController::RegisterScene(SceneController::SCENE_HOME, HomeController::BuildScene);
//
// where the builder creates the scene's objects (its controller derives from
// SceneController; one that overrides Awake calls SceneController::Awake()
// first, and its Start ends the loading screen the change left up). "ModeSelect" and "WeekSelect" are aliases of
// SCENE_MODE_SELECT unless a scene of that very name is registered; event
// scenes register under their event id.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "foundation/Song.h"
#include "level/MatchChoice.h"

namespace nf {

class DoTrigger;

class SceneController : public Component {
 public:
  static inline const std::string SCENE_HOME = "Home";
  static inline const std::string SCENE_MODE_SELECT = "ModeSelect2";
  static inline const std::string SCENE_LEVEL_SELECT = "LevelSelect";
  static inline const std::string SCENE_GAME = "Game";

  // --- Registry.
  /// Registers a scene builder under `name` (a scene name or an event id).
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  /// The registered scene a name leads to (aliases resolved); "" when none.
  static std::string Resolve(const std::string& name);
  static bool IsRegistered(const std::string& name) { return !Resolve(name).empty(); }

  // --- Fields set by the screen.
  /// Exit triggers fired when a change starts; empty entries are skipped.
  std::vector<Handle<DoTrigger>> listTrigger;
  float delayTimeBeforeLoading = 0;
  float delayLoadingTime = 1.0f;
  bool isLoadingScene = false;
  std::shared_ptr<AsyncOperation> sceneLoadOperation;

  /// Starts the scene change; ignored while one is under way.
  void LoadScene(const std::string& sceneName);
  /// The week start into the match, on the one road (MatchRoad); the caller
  /// starts the task on itself. `mod`: 0 free play, 1 story week, 2 event;
  /// `mode`: 0 easy, 1 normal, 2 hard.
  Task LoadGameScene(SongPtr song, int mod, int mode, bool isTryWeek);
  /// Background load with activation held back; ends once the switch happened.
  Task PreloadScene(std::string sceneName);
  void AllowSceneActivation();
  void OnAdsShown(bool shown);
  /// The advert gate asks for a break advert: the player has played
  /// `TPGSCSA` times and the advert manager is there.
  static bool BreakAdvertDue();

 protected:
  /// The wake-up rule: a song list changed by a story animation is rebuilt
  /// by the first menu controller that wakes outside the match.
  void Awake() override;
  /// A change cut short by the scene going away drops its held load.
  void OnDestroy() override;

 private:
  friend class MatchRoad;  // a week start leaves the screen by its exit
  Task LoadSceneTask(std::string scene);
  void FireTriggers();
  void AdsGate();
  /// A change that cannot go on: log, end the loading screen, free the controller.
  void GiveUp(const std::string& error);
};

}  // namespace nf
