// A trigger that plays a list of sound effects.
#pragma once
#include <memory>
#include <vector>

#include "ui/DoTrigger.h"

namespace nf {

class AudioClip;

/// Plays each clip once, in order, at the saved effect volume.
class PlaySoundTrigger : public DoTrigger {
 public:
  std::vector<std::shared_ptr<AudioClip>> listAudioClip;
  void Trigger() override;
};

}  // namespace nf
