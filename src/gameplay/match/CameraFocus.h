// The stage pans so that the singing side is in view: the stage's parent
// moves sideways (and up or down for a singer that asks), the camera stays.
// The focus follows the notes crossing the tap line and, between them,
// alternates every few beats.
#pragma once
#include <vector>

#include "gameplay/match/FocusFrame.h"

namespace nf {

class BoxBase;
class Character;
struct MatchScene;

/// Which singer the stage shows, and when it changes.
class CameraFocus {
 public:
  explicit CameraFocus(const MatchScene& scene) : scene_(scene) {}

  /// Seconds since the focus last changed or a note was hit.
  float focusTimer = 0;
  /// Seconds between alternations (never, until a tempo is known).
  float focusChangeInterval = 1e9f;
  Character* focusedCharacter = nullptr;
  bool isFocusLocked = false;
  float lastFocusChangeTime = -1000;
  bool isFocusOnOpponent = true;

  /// Pans to `c`; null (or a locked focus) centres the stage.
  void Focus(Character* c);
  void Lock();
  void Unlock() { isFocusLocked = false; }
  /// Alternates between the two singers once the interval has run.
  void AlternateIfDue();
  /// A note reached the tap line: the focus moves to the side that sings next.
  void OnCrossingNote(BoxBase& box);
  /// The camera's view in world x, and what a pan to `c` must keep inside it.
  XSpan View() const;
  /// Share of the view's width a pan keeps free at each edge: a singer's
  /// wider sing poses and the outline drawn around every sprite stay inside.
  static constexpr float kEdgeShare = 0.02f;
  std::vector<XSpan> Keeps(const Character& c) const;

 private:
  const MatchScene& scene_;
};

}  // namespace nf
