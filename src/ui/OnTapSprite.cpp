#include "ui/OnTapSprite.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace nf {

std::vector<OnTapSprite*>& OnTapSprite::Live() {
  static std::vector<OnTapSprite*> live;
  return live;
}

void OnTapSprite::OnEnable() { Live().push_back(this); }

void OnTapSprite::OnDisable() {
  std::erase(Live(), this);
  // Hidden or destroyed while held: the press ends here, and the note lanes
  // must not stay shut.
  if (isHeld()) Up();
}

bool OnTapSprite::Contains(Vec3 world) const {
  Vec2 extent = size;
  Vec2 pivot{0.5f, 0.5f};
  if (!(extent.x > 0 && extent.y > 0)) {
    SpriteRenderer* r = GetComponent<SpriteRenderer>();
    if (!r || !r->sprite) return false;
    extent = r->sprite->worldSize();
    pivot = r->sprite->pivot;
  }
  Vec3 p = transform().InverseTransformPoint(world);
  float left = -pivot.x * extent.x, bottom = -pivot.y * extent.y;
  return Rect{left, bottom, extent.x, extent.y}.Contains({p.x, p.y});
}

void OnTapSprite::HandlePresses() {
  long long frame = Time::frameCount();
  if (frame == handledFrame_) return;
  handledFrame_ = frame;
  // A handler may hide or destroy sprites: walk a copy, by handle.
  std::vector<Handle<OnTapSprite>> sprites(Live().begin(), Live().end());
  Camera* cam = Camera::main();
  int count = Input::touchCount();
  for (const auto& h : sprites) {
    OnTapSprite* s = h.get();
    if (!s || !s->isActiveAndEnabled()) continue;
    bool fingerSeen = false;
    for (int i = 0; i < count && s; ++i) {
      Touch t = Input::GetTouch(i);
      if (s->isHeld()) {
        if (t.fingerId != s->finger_) continue;
        fingerSeen = true;
        // A cancelled touch (focus lost, gesture taken) ends the press like a lift.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) s->Up();
      } else if (t.phase == TouchPhase::Began) {
        Vec3 w = cam ? cam->ScreenToWorldPoint({t.position.x, t.position.y, 0}) : Vec3{t.position.x, t.position.y, 0};
        if (s->Contains(w)) {
          fingerSeen = true;
          s->Down(t.fingerId);
        }
      }
      s = h.get();
    }
    // The finger vanished without an end phase: release all the same.
    if ((s = h.get()) && s->isHeld() && !fingerSeen) s->Up();
  }
}

void OnTapSprite::Down(int finger) {
  finger_ = finger;
  Log::Info("Sprite Clicked Down" + gameObject().name);
  Handle<OnTapSprite> self(this);
  onTap.Invoke();
  if (!self) return;
  if (SceneObject* target = messageObject.get())
    for (ITapSpriteReceiver* r : target->GetComponents<ITapSpriteReceiver>()) r->OnTapSpriteDown(*this);
  if (self && transform().position().y <= 0) SetNoteTouches(false);
}

void OnTapSprite::Up() {
  finger_ = -1;
  Log::Info("Sprite Clicked Up" + gameObject().name);
  Handle<OnTapSprite> self(this);
  onTapUp.Invoke();
  if (self)
    if (SceneObject* target = messageObject.get())
      for (ITapSpriteReceiver* r : target->GetComponents<ITapSpriteReceiver>()) r->OnTapSpriteUp(*this);
  // Even when a listener removed this sprite, the lanes open again.
  SetNoteTouches(true);
}

void OnTapSprite::SetNoteTouches(bool allowed) {
  if (!matchNoteTouches) return;
  if (bool* flag = matchNoteTouches()) *flag = allowed;
}

}  // namespace nf
