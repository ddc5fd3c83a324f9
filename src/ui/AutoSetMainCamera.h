// Binds a video player to the scene's main camera when the object is created.
// The player is any component that can draw to a camera (the music-video
// player implements ICameraBoundPlayer).
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class Camera;

class ICameraBoundPlayer {
 public:
  virtual ~ICameraBoundPlayer() = default;
  virtual void SetTargetCamera(Camera* camera) = 0;
};

class AutoSetMainCamera : public Component {
 public:
  /// The video player; none does nothing.
  Handle<Component> videoPlayer;

 protected:
  void Awake() override {
    if (auto* player = dynamic_cast<ICameraBoundPlayer*>(videoPlayer.get())) player->SetTargetCamera(MainCamera());
  }

 private:
  static Camera* MainCamera();
};

}  // namespace nf
