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
  void Trigger() override;
};

}  // namespace nf
