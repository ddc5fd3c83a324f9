// The event screen's scene, registered under the event id of the packaged
// event catalogue: its list of weeks and rewards, the reward popup, Next and
// Quit.
#pragma once

namespace nf {

struct EventScene {
  /// Registers the event's scene and its entry templates (when there is an event).
  static void Register();
  static void BuildScene();
};

}  // namespace nf
