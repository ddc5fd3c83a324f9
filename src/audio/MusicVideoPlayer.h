// The song player of a stage with a music video: the video waits for Play and
// starts and pauses with the music. Its frames follow the music's position,
// so the picture never runs ahead of the sound; a seek or a speed change of
// the music does not move the video.
#pragma once
#include "audio/MusicPlayer.h"
#include "engine/core/Handle.h"

namespace nf {

class VideoPlayer;

class MusicVideoPlayer : public MusicPlayer {
 public:
  /// The stage's video, taken at the first load that has one.
  Handle<VideoPlayer> videoPlayer;

  void Pause() override;
  void Play() override;
  void LoadSongAudio(Song* song, const StageClips* mapData) override;
  using MusicPlayer::LoadSongAudio;
};

}  // namespace nf
