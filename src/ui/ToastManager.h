// Short on-screen messages. Any code shows one with
//   ToastManager::Instance()->showToast("Unlock song success!");
// There is no queue: each call shows its toast at once, the newest on top.
// Toasts live under the scene's ToastHolder, so a scene change takes them
// away mid-rise (they never complete); their objects are reused through a pool.
#pragma once
#include <functional>
#include <string>

#include "foundation/Singleton.h"
#include "ui/ObjectPool.h"
#include "ui/Toast.h"

namespace nf {

class ToastManager : public Singleton<ToastManager>, public ToastCache {
 public:
  ObjectPool pool;

  /// `flag` has no effect (kept for the callers that pass it). Without a
  /// holder in the scene it only logs an error and `onDone` never runs.
  void showToast(const std::string& message, bool flag = false, std::function<void()> onDone = {});
  void backToCache(SceneObject* toast) override;

 protected:
  void Awake() override;
};

}  // namespace nf
