// Writes a picture of the match's end screen (result or game over) once it
// has settled, then asks the engine to quit. Used by headless runs to show
// how a match ends.
#pragma once
#include <string>

#include "engine/core/Object.h"

namespace nf {

class EndScreenShot : public Component {
 public:
  std::string path;
  /// Seconds (unscaled) the game-over screen is given to play its entrance,
  /// and that a revealed result screen is held before the picture.
  float gameOverSettle = 1.5f;
  float resultSettle = 0.3f;
  /// Which screen was taken: "result", "gameover", or "" before.
  std::string taken;
  bool ok = false;

 protected:
  void Update() override;

 private:
  double readySince_ = -1;
  std::string pending_;
};

}  // namespace nf
