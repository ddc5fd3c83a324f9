/*
 * Shows each message on an object from the pool, or on a new one built from the template when the
 * pool gives none, and returns it to the pool once the toast completes.
 */
#include "ui/ToastManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "ui/ToastHolder.h"

namespace nf {

void ToastManager::Awake() {
  Singleton<ToastManager>::Awake();
  Toast::RegisterTemplate();
}

void ToastManager::showToast(const std::string& message, bool /*flag*/, std::function<void()> onDone) {
  ToastHolder* holder = ToastHolder::Instance();
  if (!holder) {
    Log::Error("Can not find toast holder. Please add one");
    return;
  }
  SceneObject* o = pool.Get();
  if (!o) {
    Toast::RegisterTemplate();
    o = Templates::Instantiate("Toast", &holder->gameObject());
    if (!o) return;
    pool.Add(o);
  }
  o->SetActive(true);
  // A reused object may still have another parent, so parent, scale and position are set at each
  // showing.
  o->transform().SetParent(&holder->transform(), false);
  o->transform().localScale = {1, 1, 1};
  o->transform().SetPosition({0, 0, 0});
  if (Toast* toast = o->GetComponent<Toast>()) toast->showToast(this, message, std::move(onDone));
}

void ToastManager::backToCache(SceneObject* toast) { pool.Return(toast); }

}  // namespace nf
