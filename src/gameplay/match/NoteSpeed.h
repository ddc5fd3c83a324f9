// How fast the notes fall and the game runs: the fall speed, the travel time
// from the spawn line to the tap line it gives, and the bonuses a faster
// match earns. The controller applies the game speed to the clock and music.
#pragma once

namespace nf {

/// Fall speed, travel time and game speed of one match.
class NoteSpeed {
 public:
  float gameSpeed = 1;
  float boxSpeed = 1;  // world units per second the notes fall
  float timeMoving = 1;
  float distanceMoving = 0;

  /// Sets the fall speed and the travel time; a speed that is not a positive
  /// number is refused (logged) and the default speed kept instead.
  void Change(float speed);
  /// Fall speed against the default one.
  float Rate() const;
  /// Takes a new game speed; false when it is not positive or unchanged.
  bool ChangeGameSpeed(float speed);
  int BonusBySpeed() const;
  int BonusByGameSpeed() const { return static_cast<int>((gameSpeed - 1) * 10); }
};

}  // namespace nf
