// A stage as the chart reader and the music player see it: its chart texts
// and its music. The stage set-up builds on this.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace nf {

class AudioClip;

class MapData : public Component {
 public:
  /// Chart texts, one per difficulty (easy, normal, hard); may be empty.
  std::vector<std::string> noteDatas;
  /// The song's instrumental track (or the whole song), and its vocal track.
  std::shared_ptr<AudioClip> musicInst;
  std::shared_ptr<AudioClip> musicVoice;
  /// The stage's video player, when it has one.
  Component* videoPlayer = nullptr;
};

}  // namespace nf
