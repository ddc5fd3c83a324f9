#include "gameplay/match/NoteClock.h"

#include <cmath>

namespace nf {

// The position the match reads lags the start of playback (it counts what
// the output has consumed), so notes placed ahead of the music would
// otherwise arrive that lag early, and a long frame or a clock drift would
// shift every later note. The first fresh position after a start, resume or
// seek sets the clock; later ones pull it gently so uneven position steps do
// not shake the notes, and a jump beyond kSnap sets it again.
float NoteClock::Advance(float dt, bool hasMusic, float music, float timeMoving) {
  float step = dt;
  if (hasMusic) {
    bool fresh = music != lastMusicRead_;
    lastMusicRead_ = music;
    if (fresh && music > 0) {
      float err = music + timeMoving - (time + dt);
      bool snap = !synced_ || std::fabs(err) > kSnap;
      step += snap ? err : err * kPull;
      synced_ = true;
    }
  }
  time += step;
  return step;
}

void NoteClock::Reset() {
  time = 0;
  synced_ = false;
  lastMusicRead_ = -1;
}

}  // namespace nf
