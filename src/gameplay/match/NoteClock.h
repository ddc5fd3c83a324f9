// The note clock: the time notes are placed against, and how far the note
// container moves each frame. Before the music plays the clock runs on frame
// time alone; once the music position moves, it is held on music + the
// travel time (see Advance).
#pragma once

namespace nf {

/// The clock notes are spawned and moved against.
class NoteClock {
 public:
  /// Seconds of note travel the field has run (spawnClock).
  float time = 0;

  /// Advances by one frame of `dt` seconds given the music position read
  /// this frame (`music` <= 0 before it plays; `hasMusic` false without a
  /// music clock) and the travel time; returns the step taken, which the
  /// note container moves by.
  float Advance(float dt, bool hasMusic, float music, float timeMoving);
  /// Play stopped (pause, tutorial hold): the next fresh position sets the clock again.
  void Unsync() { synced_ = false; }
  /// Back to the start of the song.
  void Reset();

 private:
  static constexpr float kSnap = 0.1f;
  static constexpr float kPull = 0.05f;
  float lastMusicRead_ = -1;
  bool synced_ = false;
};

}  // namespace nf
