// A singer on the stage, as the match drives it: sing, hold and miss poses and
// the idle bob on the beat. The stage side fills in the animation.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "gameplay/IBeatListener.h"

namespace nf {

class Character : public Component, public IBeatListener {
 public:
  std::string tag;
  bool isSwapCharacter = false;
  /// Where the camera focus looks when it is on this singer (optional).
  Handle<SceneObject> focusCameraTranform;
  /// World points of the singer (the stage side measures its sprite).
  Vec3 GetCenterPosition() const { return transform().position(); }
  Vec3 GetLeftPosition() const { return transform().position(); }
  Vec3 GetRightPosition() const { return transform().position(); }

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
