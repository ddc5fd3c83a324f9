#include "gameplay/TimeMusicTrigger.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "gameplay/GameController.h"
#include "gameplay/MusicController.h"
#include "ui/DoTrigger.h"

namespace nf {
namespace {

template <class T>
void Shuffle(std::vector<T>& list) {
  for (int n = static_cast<int>(list.size()); n >= 2; --n) {
    int k = Random::Range(0, n);
    std::swap(list[k], list[n - 1]);
  }
}

}  // namespace

void TimeMusicTrigger::Update() {
  GameController* match = GameController::THIS;
  if (isFired || !match || !match->musicController) return;
  if (match->musicController->GetCurrentTimePlay() <= timeTrigger) return;
  isFired = true;
  if (numTriggerRandom <= 0) FireAll();
  else FireRandom();
}

void TimeMusicTrigger::FireAll() {
  for (const auto& h : listTrigger)
    if (DoTrigger* t = h.get()) t->Trigger();
}

void TimeMusicTrigger::FireRandom() {
  std::vector<Handle<DoTrigger>> list = listTrigger;
  Shuffle(list);
  numTriggerRandom = std::min(numTriggerRandom, static_cast<int>(list.size()));
  for (int i = 0; i < numTriggerRandom; ++i)
    if (DoTrigger* t = list[i].get()) t->Trigger();
}

}  // namespace nf
