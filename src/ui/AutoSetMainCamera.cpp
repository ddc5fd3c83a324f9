/*
 * Hands the main camera to a video player once, at Awake; a later change of main camera is not
 * followed.
 */
#include "ui/AutoSetMainCamera.h"

#include "engine/render/Camera.h"

namespace nf {

void AutoSetMainCamera::Awake() {
  if (VideoPlayer* player = videoPlayer.get()) player->targetCamera = Camera::main();
}

}  // namespace nf
