// A singer on the stage, as the match drives it: sing, hold and miss poses and
// the idle bob on the beat. The stage side fills in the animation.
#pragma once
#include <string>

#include "engine/core/Object.h"
#include "gameplay/IBeatListener.h"

namespace nf {

class Character : public Component, public IBeatListener {
 public:
  std::string tag;
  bool isSwapCharacter = false;

  virtual void Sing(int pose) { lastPose = pose; ++sings; }
  virtual void SingLongStart(int pose) { lastPose = pose; ++holdStarts; }
  virtual void SingLongEnd(int pose) { lastPose = pose; ++holdEnds; }
  virtual void MissNote(int pose) { lastPose = pose; ++misses; }
  virtual void Idle(int bpm) { (void)bpm; }
  void Tick(int bpm) override { Idle(bpm); }

  // What the match asked of this singer (read by tests and the harness).
  int lastPose = -1;
  int sings = 0, holdStarts = 0, holdEnds = 0, misses = 0;
};

}  // namespace nf
