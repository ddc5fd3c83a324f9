/*
 * Starts particles and sound independently: either may be missing without stopping the other.
 */
#include "ui/PlayOnEnable.h"

#include "audio/AudioManager2.h"
#include "engine/fx/ParticleSystem.h"

namespace nf {

void PlayOnEnable::OnEnable() {
  if (ParticleSystem* p = GetComponent<ParticleSystem>()) p->Play();
  if (soundFx.empty()) return;
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(soundFx, "", -1);
}

}  // namespace nf
