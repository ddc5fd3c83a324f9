// The tracks a stage carries for its song, as the music player needs them
// (the stage itself belongs to the match, above the audio layer).
#pragma once
#include <memory>

#include "engine/core/Handle.h"

namespace nf {

class AudioClip;
class VideoPlayer;

struct StageClips {
  /// The song's instrumental track (or the whole song), and its vocal track.
  std::shared_ptr<AudioClip> musicInst;
  std::shared_ptr<AudioClip> musicVoice;
  /// The stage's music video, when it has one.
  Handle<VideoPlayer> videoPlayer;
};

}  // namespace nf
