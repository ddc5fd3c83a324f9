// Small reactions stage and effect templates carry: the hit effect, a
// contact detector, and triggers fired once when the music passes a time.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/fx/Physics2D.h"

namespace nf {

class DoTrigger;
class ParticleSystem;

/// Shown where a note is hit; coloured and triggered by the note's index.
class TouchEffect : public Component {
 public:
  Handle<ParticleSystem> particle;
  std::vector<Color> colorLane;
  std::vector<Handle<DoTrigger>> listTrigger;
  /// Seconds the match keeps the effect before returning it to its pool.
  float time = 1;

  void Play(int index);
  void SetColorId(int index);
};

/// Fires its triggers when its object starts touching an object whose
/// detector id it lists.
class ColliderDetector : public Component, public ITriggerListener {
 public:
  std::vector<Handle<DoTrigger>> triggers;
  std::string myID;
  std::vector<std::string> otherIDs;

  void FireTriggers();
  void OnTriggerEnter2D(BoxCollider2D& other) override;
};

/// Fires once, when the match's music passes `timeTrigger`: every trigger,
/// or `numTriggerRandom` of them chosen at random.
class TimeMusicTrigger : public Component {
 public:
  float timeTrigger = 0;
  std::vector<Handle<DoTrigger>> listTrigger;
  int numTriggerRandom = 0;
  bool isFired = false;

  void FireAll();
  void FireRandom();

 protected:
  void Update() override;
};

}  // namespace nf
