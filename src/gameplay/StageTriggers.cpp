/*
 * Answers a note hit, a collider contact or a moment in the music by firing DoTrigger handles,
 * skipping those whose trigger no longer exists. A hit uses one index for both its colour and its
 * trigger, a detector compares the other object's id with its list, and the timed trigger polls
 * the match's music clock.
 */
#include "gameplay/StageTriggers.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "ui/DoTrigger.h"
#include "ui/RandomUtils.h"
#include "gameplay/GameController.h"
#include "gameplay/MusicController.h"

namespace nf {

namespace {
void Fire(const Handle<DoTrigger>& h) {
  if (DoTrigger* t = h.get()) t->Trigger();
}
}  // namespace

void TouchEffect::Play(int index) {
  if (ParticleSystem* p = particle.get()) {
    SetColorId(index);
    p->Play();
  }
  // Checked apart from the particles, so the trigger fires even without a particle system.
  if (index >= 0 && index < static_cast<int>(listTrigger.size())) Fire(listTrigger[index]);
}

void TouchEffect::SetColorId(int index) {
  ParticleSystem* p = particle.get();
  if (!p || index < 0 || index >= static_cast<int>(colorLane.size())) return;
  p->startColor = colorLane[index];
}

void ColliderDetector::FireTriggers() {
  for (const auto& t : triggers) Fire(t);
}

void ColliderDetector::OnTriggerEnter2D(BoxCollider2D& other) {
  ColliderDetector* d = other.gameObject().GetComponent<ColliderDetector>();
  if (!d) return;
  if (std::find(otherIDs.begin(), otherIDs.end(), d->myID) != otherIDs.end()) FireTriggers();
}

void TimeMusicTrigger::Update() {
  GameController* match = GameController::THIS;
  if (isFired || !match || !match->musicController) return;
  if (match->musicController->GetCurrentTimePlay() <= timeTrigger) return;
  // Set before firing, so later frames return early.
  isFired = true;
  if (numTriggerRandom <= 0) FireAll();
  else FireRandom();
}

void TimeMusicTrigger::FireAll() {
  for (const auto& t : listTrigger) Fire(t);
}

void TimeMusicTrigger::FireRandom() {
  // Shuffles a copy, so listTrigger keeps its order.
  std::vector<Handle<DoTrigger>> list = listTrigger;
  RandomUtils::Shuffle(list);
  // Asking for 5 of 3 triggers fires 3.
  numTriggerRandom = std::min(numTriggerRandom, static_cast<int>(list.size()));
  for (int i = 0; i < numTriggerRandom; ++i) Fire(list[i]);
}

}  // namespace nf
