// A trigger that plays its clips once each, in order, at the saved effect volume.
#pragma once
#include <memory>
#include <vector>

#include "ui/DoTrigger.h"

namespace nf {

class AudioClip;

class PlaySoundTrigger : public DoTrigger {
 public:
  std::vector<std::shared_ptr<AudioClip>> listAudioClip;
  void Trigger() override { PlayClips(listAudioClip); }
  /// Each clip once, in order, on its own effect source; empty entries are skipped.
  static void PlayClips(const std::vector<std::shared_ptr<AudioClip>>& clips);
};

}  // namespace nf
