// The layout parent that a scene's toasts are placed under. Each scene that
// shows toasts holds one; the one created last is used.
#pragma once
#include "engine/core/Object.h"

namespace nf {

class ToastHolder : public Component {
 public:
  /// The holder created last; null once it is destroyed.
  static ToastHolder* Instance();

  /// A full-screen holder under `parent` (a canvas or a safe area).
  static ToastHolder* Create(SceneObject& parent);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace nf
