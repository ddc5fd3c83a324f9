/*
 * Starts the clips in list order, skipping null entries; without an audio manager nothing plays.
 */
#include "ui/PlaySoundTrigger.h"

#include "audio/AudioManager2.h"

namespace nf {

void PlaySoundTrigger::PlayClips(const std::vector<std::shared_ptr<AudioClip>>& clips) {
  AudioManager2* audio = AudioManager2::Instance();
  if (!audio) return;
  for (const auto& clip : clips)
    if (clip) audio->PlaySFX(clip, "");
}

}  // namespace nf
