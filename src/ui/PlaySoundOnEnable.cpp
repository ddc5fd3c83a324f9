#include "ui/PlaySoundOnEnable.h"

#include "audio/AudioManager2.h"

namespace nf {

void PlaySoundOnEnable::OnEnable() {
  AudioManager2* audio = AudioManager2::Instance();
  if (!audio) return;
  for (const auto& clip : listAudioClip)
    if (clip) audio->PlaySFX(clip, "");
}

}  // namespace nf
