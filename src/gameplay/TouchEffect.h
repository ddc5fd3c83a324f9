// The hit effect a note theme carries: particles coloured by lane and
// triggers fired by the note's index.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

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

}  // namespace nf
