// Plays the player's side by itself: each player note is pressed when the
// music reaches its time at the tap line (shifted by offsetMs) and held for
// its length. Touches go in through Input::SimulateTouch on the lane's
// screen point, so the match judges them like a person's.
//
// Must update before the match controller (create it before the game scene)
// so a press lands in the frame it is meant for.
#pragma once
#include <array>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class GameController;

class Autoplay : public Component {
 public:
  float offsetMs = 0;
  /// Off, it presses nothing and lifts the fingers it holds; back on, it
  /// goes on with the notes still to come (a script switches it).
  bool playing = true;

  struct Press {
    double at;     // music seconds
    double until;  // music seconds
    int lane;
  };
  /// The presses planned for the running chart, in time order.
  const std::vector<Press>& plan() const { return plan_; }

 protected:
  void Update() override;

 private:
  void BuildPlan(GameController& gc);
  static int FingerOf(int lane) { return 20 + lane; }

  // Handles, not pointers: the next song's controller may be made where the
  // last one was, and must still read as a new match.
  Handle<GameController> planned_;
  Handle<GameController> listened_;
  std::vector<Press> spawned_;  // generated notes not yet in the plan
  std::vector<Press> plan_;
  size_t next_ = 0;
  std::array<double, 4> downUntil_{-1, -1, -1, -1};
  std::array<bool, 4> down_{};
};

/// The keys D F J K and the arrow keys (left, down, up, right) act as
/// touches on the lane anchors at the tap line.
class LaneKeys : public Component {
 protected:
  void Update() override;
};

}  // namespace nf
