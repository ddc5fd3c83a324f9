/*
 * Relays a video's start and loop-point events through this component's own.
 */
#include "audio/VideoPlayerListener.h"

#include "engine/video/VideoPlayer.h"

namespace nf {

void VideoPlayerListener::Start() {
  // A copy, so OnDestroy unsubscribes from this same video even if videoPlayer changes later.
  watched_ = videoPlayer;
  if (!watched_) return;
  watched_->started.Add([this](VideoPlayer*) { OnVideoStart(); }, this);
  watched_->loopPointReached.Add([this](VideoPlayer*) { OnVideoStop(); }, this);
}

void VideoPlayerListener::OnDestroy() {
  if (!watched_) return;
  watched_->started.RemoveAll(this);
  watched_->loopPointReached.RemoveAll(this);
}

}  // namespace nf
