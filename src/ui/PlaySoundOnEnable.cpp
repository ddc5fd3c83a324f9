/*
 * Hands its clips to PlaySoundTrigger, so both share one playing rule.
 */
#include "ui/PlaySoundOnEnable.h"

#include "ui/PlaySoundTrigger.h"

namespace nf {

void PlaySoundOnEnable::OnEnable() { PlaySoundTrigger::PlayClips(listAudioClip); }

}  // namespace nf
