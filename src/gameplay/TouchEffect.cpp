/*
 * Plays a hit's particles in the colour of its index and fires the trigger at that index.
 */
#include "gameplay/TouchEffect.h"

#include "engine/fx/ParticleSystem.h"
#include "ui/DoTrigger.h"

namespace nf {

void TouchEffect::Play(int index) {
  if (ParticleSystem* p = particle.get()) {
    SetColorId(index);
    p->Play();
  }
  if (index >= 0 && index < static_cast<int>(listTrigger.size()))
    if (DoTrigger* t = listTrigger[index].get()) t->Trigger();
}

void TouchEffect::SetColorId(int index) {
  ParticleSystem* p = particle.get();
  // An index without a colour leaves the previous start colour in place.
  if (!p || index < 0 || index >= static_cast<int>(colorLane.size())) return;
  p->startColor = colorLane[index];
}

}  // namespace nf
