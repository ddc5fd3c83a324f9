// Plays its clips, each once, every time its object shows.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace nf {

class AudioClip;

class PlaySoundOnEnable : public Component {
 public:
  std::vector<std::shared_ptr<AudioClip>> listAudioClip;

 protected:
  void OnEnable() override;
};

}  // namespace nf
