/*
 * Keeps a handle to the holder that woke last, so that toasts can find their parent.
 */
#include "ui/ToastHolder.h"

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

namespace nf {

namespace {
Handle<ToastHolder> gHolder;
}

ToastHolder* ToastHolder::Instance() { return gHolder.get(); }

ToastHolder* ToastHolder::Create(SceneObject& parent) {
  SceneObject* o = CreateUiObject("ToastHolder", &parent);
  RectOf(*o).Stretch();
  return o->AddComponent<ToastHolder>();
}

void ToastHolder::Awake() { gHolder = this; }

void ToastHolder::OnDestroy() {
  // An older holder destroyed after its replacement woke must leave the handle alone.
  if (gHolder == this) gHolder.Reset();
}

}  // namespace nf
