// Keeps the match's play field (lanes, receptors, the health bar) above the
// advert banner while it shows: the view moves up by the banner's height, so
// what lay at the bottom of the screen sits just above the banner and the
// top of the stage goes out of view (behind the score line). The field's
// fit (camera size, the notes' travel) never changes, so a match plays the
// same with or without the banner, and no wider view shows past the stage.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class Camera;

class FieldAboveBanner : public Component {
 public:
  /// Seconds the view takes to follow the banner showing or hiding.
  static constexpr float kFollowSeconds = 0.25f;

  /// The screen pixels at the bottom the live field keeps free now; 0 with
  /// no banner (or no match).
  static float bottomInset();

  /// The view the field was fitted to: the camera's height now.
  void Fitted(Camera& camera);

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Apply();
  Handle<Camera> camera_;
  float y_ = 0;
  float inset_ = 0;
  bool fitted_ = false;
};

}  // namespace nf
