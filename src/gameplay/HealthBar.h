// The shared health bar between the two singers. Health moves in steps of
// the tuning values; reaching 0 raises onDie.
#pragma once
#include <algorithm>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/GameConst.h"
#include "gameplay/MapData.h"
#include "songs/LevelController.h"

namespace nf {

class HealthBar : public Component {
 public:
  int currentHealth = 30;
  int maxHealth = 30;
  Event<> onDie;

  virtual void Reset(MapData* stage) {
    maxHealth = stage && stage->maxHealth > 0 ? stage->maxHealth : GameConst::DefaultMaxHealth;
    int rate = LevelController::ins ? static_cast<int>(LevelController::ins->GetBoostHealthRate()) : 1;
    maxHealth *= std::max(1, rate);  // a rate below 1 would leave no maximum to divide by
    currentHealth = maxHealth / 2;
    UpdateBar();
  }
  virtual void Increase(int amount) {
    currentHealth = std::clamp(currentHealth + amount * GameConst::HealthIncreaseStep, 0, maxHealth);
    UpdateBar();
  }
  virtual void Decrease(float amount) {
    int step = static_cast<int>(amount * static_cast<float>(GameConst::HealthDecreaseStep));
    currentHealth = std::clamp(currentHealth - step, 0, maxHealth);
    if (currentHealth <= 0) onDie.Invoke();
    UpdateBar();
  }
  virtual void RefillFull() {
    currentHealth = maxHealth;
    UpdateBar();
  }
  virtual void UpdateBar() {}
};

}  // namespace nf
