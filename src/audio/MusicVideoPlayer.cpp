/*
 * Adds a stage's video to the base player, which still does all the audio work: each override
 * calls the base first.
 */
#include "audio/MusicVideoPlayer.h"

#include "audio/StageClips.h"
#include "engine/video/VideoPlayer.h"

namespace nf {

void MusicVideoPlayer::LoadSongAudio(Song* song, const StageClips* mapData) {
  MusicPlayer::LoadSongAudio(song, mapData);
  if (!mapData || !mapData->videoPlayer) return;
  videoPlayer = mapData->videoPlayer.get();
  videoPlayer->playOnAwake = false;
  // A handle instead of `this`, as the video may outlive the player; the clock then reads 0.
  Handle<MusicPlayer> self(this);
  videoPlayer->clock = [self] { return self ? static_cast<double>(self->GetTime()) : 0.0; };
}

void MusicVideoPlayer::Play() {
  MusicPlayer::Play();
  if (videoPlayer) videoPlayer->Play();
}

void MusicVideoPlayer::Pause() {
  MusicPlayer::Pause();
  if (videoPlayer) videoPlayer->Pause();
}

}  // namespace nf
