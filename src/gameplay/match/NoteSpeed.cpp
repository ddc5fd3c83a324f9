#include "gameplay/match/NoteSpeed.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "foundation/GameConst.h"

namespace nf {

float NoteSpeed::StartSpeed(float chartOffset, float songMultiple, float boostRate) {
  float multiple = songMultiple * boostRate;
  return (GameConst::DefaultBoxSpeed + chartOffset) * multiple;
}

float NoteSpeed::TrueSpeed(float chartOffset) { return GameConst::DefaultBoxSpeed + chartOffset; }

void NoteSpeed::Change(float speed, float songMultiple) {
  // A chart or song could ask for no speed at all; notes would never arrive
  // and the travel time would divide by zero. Keep the default speed then.
  if (!(speed > 0) || !std::isfinite(speed)) {
    Log::Warning("speed change refused :: " + std::to_string(speed));
    speed = GameConst::DefaultBoxSpeed > 0 ? GameConst::DefaultBoxSpeed : 8.f;
  }
  boxSpeed = speed;
  timeMoving = distanceMoving / speed;
  Log::Info("speed change :: " + std::to_string(boxSpeed) + " - timeMoving :: " + std::to_string(timeMoving) +
            " - distanceMoving :: " + std::to_string(distanceMoving) +
            "--- speed multiple : " + std::to_string(songMultiple));
}

float NoteSpeed::Rate() const { return boxSpeed / GameConst::DefaultBoxSpeed; }

bool NoteSpeed::ChangeGameSpeed(float speed) {
  if (!(speed > 0) || speed == gameSpeed) return false;
  gameSpeed = speed;
  return true;
}

int NoteSpeed::BonusBySpeed() const {
  return static_cast<int>(std::floor(std::max(0.f, boxSpeed - GameConst::DefaultBoxSpeed)));
}

}  // namespace nf
