// The one road from the menus into a match. The free-play row, mode select
// and the event screen hand it what the player chose (a MatchChoice); the
// road gives that to the level control, shows the loading screen, fetches
// the week pack of a song that does not ship with the game (its status on
// the loading screen), passes the break advert once the player has played
// enough, and opens the game scene, where the match reads the choice once.
//
// How the screen leaves differs:
//   - a song row leaves at once: the level control takes the choice, the menu
//     music stops under "confirmMenu", the loading screen shows, and a second
//     later the pack is fetched; after the advert the game scene loads, its
//     progress on the loading screen as "N%". One start at a time runs, on
//     a runner of its own, since rows are reused for other songs.
//   - a week (story or event) leaves through its screen: the screen's exit
//     triggers, its two waits around the loading screen, the difficulty to
//     the level control, then the pack; once it is in, the game scene loads
//     held, "confirmMenu" plays, the level control starts the series, and
//     the advert lets the scene in. The screen starts one change at a time.
// A pack that does not arrive toasts "Load asset fail, please try again!",
// ends the loading screen and leaves the player where they were, free to
// start again.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "level/MatchChoice.h"

namespace nf {

class SceneController;

class MatchRoad {
 public:
  /// Starts the match of `choice`. `screen`: the week screen that leaves
  /// through its exit; null for a song row. False when a start is already
  /// under way (from a row, or on that screen).
  static bool Start(const MatchChoice& choice, SceneController* screen);
  /// A row's start is under way: further presses wait.
  static bool starting();
  /// A week screen's road as a task that the screen runs on itself.
  static Task LeaveScreen(MatchChoice choice, Handle<SceneController> screen);

 private:
  static Task LeaveRow(MatchChoice choice);
  /// Fetches the week pack of a song that does not ship; `arrived` tells.
  static Task FetchPack(SongPtr song, bool& arrived);
  static Task OpenGameScene();
  static inline TaskHandle rowStart_;
};

}  // namespace nf
