// Builds the free-play screen: tabs, the search field with its two toggles,
// the song list with its slider, and the unlock-song card.
#pragma once

namespace nf {

class FreePlayController;

struct FreePlayScene {
  /// Builds the screen's objects in the current scene; the controller starts
  /// on the next frame.
  static FreePlayController* Build();
};

}  // namespace nf
