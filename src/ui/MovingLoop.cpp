#include "ui/MovingLoop.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace nf {

float MovingLoop::OffsetAt(double t, float range, float speed, float phase) {
  return range * static_cast<float>(std::cos((t + phase) * speed));
}

void MovingLoop::Draw(float& speed, float& phase) {
  // A speed of 0 would make the phase infinite; it simply stands still.
  phase = speed != 0 ? Random::value() / speed : 0;
  speed *= Random::value() > 0.5f ? 1.f : -1.f;
}

void MovingLoop::Update() {
  offset = OffsetAt(Time::time(), range, speed, phase);
  Vec3 p = transform().position();
  position = {offset, p.y, p.z};
  transform().SetPosition(position);
}

}  // namespace nf
