/*
 * Keeps a clamped health value and fires the stage triggers whose range holds it. Change and SetHP
 * both go through Apply, which clamps, fires and then checks for defeat; Start and RecoverFull
 * fire without that check.
 */
#include "gameplay/PlayerHealth2.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "gameplay/GameController.h"
#include "ui/DoTrigger.h"

namespace nf {

namespace {
bool MatchPlaying() {
  GameController* gc = GameController::THIS;
  return gc && gc->isPlaying();
}
}  // namespace

void PlayerHealth2::Start() {
  ins = this;
  FireTriggers();
}

void PlayerHealth2::OnDestroy() {
  // A newer gauge may have taken over the pointer; destroying an older one must not clear it.
  if (ins == this) ins = nullptr;
}

void PlayerHealth2::Change(int delta) {
  if (!MatchPlaying()) return;
  Log::Info("ChangePlayerHealth2 " + std::to_string(delta));
  Apply(static_cast<long long>(currentHealth) + delta);
}

void PlayerHealth2::SetHP(int value) {
  if (!MatchPlaying()) return;
  Apply(value);
}

void PlayerHealth2::RecoverFull() {
  currentHealth = maxHealth;
  FireTriggers();
}

void PlayerHealth2::Apply(long long health) {
  // Wide sum: a large delta must clamp, not wrap.
  currentHealth = static_cast<int>(std::clamp<long long>(health, 0, std::max(maxHealth, 0)));
  // Fires even when clamping left the value unchanged, and before PreGameOver, so triggers whose
  // range includes 0 run first.
  FireTriggers();
  if (currentHealth <= 0 && GameController::THIS) GameController::THIS->PreGameOver();
}

void PlayerHealth2::FireTriggers() {
  // A trigger may end the match or change this list; walk a copy.
  std::vector<PlayerHealthChange> ranges = listHealthChangeTrigger;
  // Overlapping ranges can all fire, in list order.
  for (const PlayerHealthChange& r : ranges)
    if (r.minHealth <= currentHealth && currentHealth <= r.maxHealth)
      if (DoTrigger* t = r.animationTrigger.get()) t->Trigger();
}

}  // namespace nf
