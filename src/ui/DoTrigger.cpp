/*
 * Holds what several triggers do when fired: set an animator trigger, replay animator states or
 * play sound clips, plus a component that plays its effects on being enabled. Empty handles and a
 * missing audio manager are passed over, so a partly filled trigger still does the rest.
 */
#include "ui/DoTrigger.h"

#include <algorithm>

#include "audio/AudioManager2.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "ui/CommonUtils.h"
#include "ui/RandomUtils.h"

namespace nf {

namespace {
void Restart(Animator* a) {
  if (a) a->Play(a->currentState(), 0);
}
}  // namespace

void AnimationTrigger::Trigger() {
  for (const Handle<Animator>& h : animators) {
    Animator* a = h.get();
    if (CommonUtils::HasParameter(triggerName, a)) a->SetTrigger(triggerName);
  }
}

void AnimationClipTrigger::Trigger() {
  // A count of 0 or less means every animator, not none.
  if (numAnimationRandom <= 0) {
    for (const Handle<Animator>& h : animations) Restart(h.get());
    return;
  }
  // Shuffling a copy keeps the configured order, and taking its first entries picks no entry
  // twice.
  std::vector<Handle<Animator>> picked = animations;
  RandomUtils::Shuffle(picked);
  // Keeps the loop inside the list; the field itself is lowered, so 5 asked of 3 animators leaves
  // it at 3.
  numAnimationRandom = std::min(numAnimationRandom, static_cast<int>(picked.size()));
  for (int i = 0; i < numAnimationRandom; ++i) Restart(picked[static_cast<size_t>(i)].get());
}

void AnimatorPlayTrigger::Trigger() {
  Animator* a = animator.get();
  if (!a) return;
  if (!stateName.empty()) a->Play(stateName, 0);
  else Restart(a);
}

void PlaySoundTrigger::Trigger() {
  AudioManager2* audio = AudioManager2::Instance();
  if (!audio) return;
  for (const auto& clip : listAudioClip)
    if (clip) audio->PlaySFX(clip, "");
}

void PlayOnEnable::OnEnable() {
  if (ParticleSystem* p = GetComponent<ParticleSystem>()) p->Play();
  if (soundFx.empty()) return;
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(soundFx, "", -1);
}

}  // namespace nf
