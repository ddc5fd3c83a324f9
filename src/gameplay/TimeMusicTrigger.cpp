/*
 * Polls the match's music time each frame and, once it is past timeTrigger, latches isFired and
 * fires the whole list or a random part of it.
 */
#include "gameplay/TimeMusicTrigger.h"

#include <algorithm>

#include "gameplay/GameController.h"
#include "gameplay/MusicController.h"
#include "ui/DoTrigger.h"
#include "ui/RandomUtils.h"

namespace nf {

void TimeMusicTrigger::Update() {
  GameController* match = GameController::THIS;
  if (isFired || !match || !match->musicController) return;
  if (match->musicController->GetCurrentTimePlay() <= timeTrigger) return;
  isFired = true;
  if (numTriggerRandom <= 0)
    FireAll();
  else
    FireRandom();
}

void TimeMusicTrigger::FireAll() {
  for (const auto& h : listTrigger)
    if (DoTrigger* t = h.get()) t->Trigger();
}

void TimeMusicTrigger::FireRandom() {
  std::vector<Handle<DoTrigger>> list = listTrigger;
  RandomUtils::Shuffle(list);
  // The count is capped at the list size, so the loop stays in range: 4 wanted from 2 triggers
  // fires 2.
  numTriggerRandom = std::min(numTriggerRandom, static_cast<int>(list.size()));
  for (int i = 0; i < numTriggerRandom; ++i)
    if (DoTrigger* t = list[i].get()) t->Trigger();
}

}  // namespace nf
