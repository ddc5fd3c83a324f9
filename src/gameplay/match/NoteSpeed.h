// How fast the notes fall and the game runs: the fall speed a match starts
// at, the travel time from the spawn line to the tap line it gives, and the
// bonuses a faster match earns. The controller hands in what the speed is made
// of (the chart, the song, the boosts) and applies the game speed to the
// clock and the music.
#pragma once

namespace nf {

/// Fall speed, travel time and game speed of one match.
class NoteSpeed {
 public:
  float gameSpeed = 1;
  float boxSpeed = 1;  // world units per second the notes fall
  float timeMoving = 1;
  float distanceMoving = 0;

  /// The speed a match falls at: the default speed with the chart's offset,
  /// times the song's multiple for the difficulty and a speed boost's rate.
  static float StartSpeed(float chartOffset, float songMultiple, float boostRate);
  /// The default speed with the chart's offset, before the song's multiple and boosts.
  static float TrueSpeed(float chartOffset);
  /// Sets the fall speed and the travel time, logged with the song's
  /// multiple; a speed that is not a positive number is refused (logged) and
  /// the default speed kept instead.
  void Change(float speed, float songMultiple = 1);
  /// Fall speed against the default one.
  float Rate() const;
  /// Takes a new game speed; false when it is not positive or unchanged.
  bool ChangeGameSpeed(float speed);
  int BonusBySpeed() const;
  int BonusByGameSpeed() const { return static_cast<int>((gameSpeed - 1) * 10); }
};

}  // namespace nf
