#include "ui/PlaySoundTrigger.h"

#include "audio/AudioManager2.h"

namespace nf {

void PlaySoundTrigger::Trigger() {
  AudioManager2* audio = AudioManager2::Instance();
  if (!audio) return;
  for (const auto& clip : listAudioClip)
    if (clip) audio->PlaySFX(clip, "");
}

}  // namespace nf
