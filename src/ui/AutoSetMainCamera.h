// Binds a video player to the scene's main camera when the object is
// created: the player then draws its picture over that camera's view.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/video/VideoPlayer.h"

namespace nf {

class AutoSetMainCamera : public Component {
 public:
  /// The video player; none does nothing.
  Handle<VideoPlayer> videoPlayer;

 protected:
  void Awake() override;
};

}  // namespace nf
