/*
 * Polls the back key and closes the top popup, standing aside while an ExitGamePopup exists.
 */
#include "ui/BackKey.h"

#include "engine/input/Input.h"
#include "ui/ExitGamePopup.h"
#include "ui/Popup.h"

namespace nf {

// Calling this again returns the live instance, so one key press is not handled by two objects.
BackKey* BackKey::Create() {
  if (BackKey* live = FindObjectOfType<BackKey>()) return live;
  SceneObject* o = SceneObject::Create("BackKey");
  Object::DontDestroyOnLoad(o);
  return o->AddComponent<BackKey>();
}

void BackKey::Update() {
  if (!Input::backPressed()) return;
  if (FindObjectOfType<ExitGamePopup>()) return;
  Popup::CloseTop();
}

}  // namespace nf
