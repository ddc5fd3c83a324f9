/*
 * Loops a pause and a rotation shake in one tween sequence, tagged with the component so that
 * destroying it ends both.
 */
#include "ui/ShakeRandom.h"

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

namespace nf {

void ShakeRandom::Start() {
  interval = Random::Range(minTime, maxTime);
  auto s = Tweens::Sequence();
  s->AppendInterval(interval);
  s->Append(Tweens::ShakeRotation(transform(), timeShake, strengthRotate.z, 10, 90, true));
  s->SetLoops(kRounds);
  s->SetTarget(this);
}

void ShakeRandom::OnDestroy() { Tweens::Kill(this); }

}  // namespace nf
