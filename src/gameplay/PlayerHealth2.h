// The second health gauge some stages carry beside the main bar. Stage
// animation events move it (through the animation tool); ranges of it fire
// stage triggers; reaching 0 ends the match like the main bar. The last
// started gauge is `ins`.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class DoTrigger;

/// A health range [minHealth, maxHealth] (both inclusive) and what it fires.
struct PlayerHealthChange {
  int minHealth = 0;
  int maxHealth = 0;
  Handle<DoTrigger> animationTrigger;
};

class PlayerHealth2 : public Component {
 public:
  static inline PlayerHealth2* ins = nullptr;

  int maxHealth = 20;
  int currentHealth = 20;
  std::vector<PlayerHealthChange> listHealthChangeTrigger;

  /// Adds delta (clamped) while the match plays; at 0 the match is lost.
  virtual void Change(int delta);
  /// Sets the health (clamped) while the match plays; at 0 the match is lost.
  virtual void SetHP(int value);
  /// Back to the maximum, at any time (a revival).
  void RecoverFull();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply(long long health);
  void FireTriggers();
};

}  // namespace nf
