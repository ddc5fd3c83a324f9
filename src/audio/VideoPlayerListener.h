// Turns a video's start and end into events that stage objects hook into.
// It lets go of the video when it is destroyed, so a video that lives on
// never calls into a listener that is gone.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class VideoPlayer;

class VideoPlayerListener : public Component {
 public:
  Handle<VideoPlayer> videoPlayer;
  Event<> OnVideoStart;
  Event<> OnVideoStop;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Handle<VideoPlayer> watched_;
};

}  // namespace nf
