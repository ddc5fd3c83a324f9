// The match controller as the music clock and the note events see it: the
// running match, its stage, its clock and the start hook. The full match
// builds on this.
#pragma once
#include "engine/core/Object.h"

namespace nf {

class MusicController;
class MapData;

class GameController : public Component {
 public:
  /// The match controller of the running match, or null.
  static GameController* THIS;

  MapData* mapData = nullptr;
  MusicController* musicController = nullptr;
  float boxSpeed = 1;  // world units per second the notes fall

  /// Called by the music clock once the song's audio is loaded.
  virtual void startGame(int mode) { (void)mode; }

 protected:
  void Awake() override { THIS = this; }
  void OnDestroy() override {
    if (THIS == this) THIS = nullptr;
  }
};

}  // namespace nf
