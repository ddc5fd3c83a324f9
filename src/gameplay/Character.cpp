/*
 * Turns match events into animator triggers whose names are a prefix plus a pose number, and
 * places and colours the singer's sprite. An event records the pose as given, and the pose is
 * mirrored only while the trigger name is built. A miss tints the sprite until the next Sing,
 * SingLongStart or Idle puts the normal colour back.
 */
#include "gameplay/Character.h"

#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/GameConst.h"

namespace nf {

int Character::Mirror(int pose) const {
  if (!isSwapCharacter) return pose;
  switch (pose) {
    case 0: return 3;
    case 3: return 0;
    case 4: return 7;
    case 7: return 4;
    default: return pose;
  }
}

bool Character::Has(const std::string& name) const {
  Animator* a = animator.get();
  return a && a->controller() && a->HasParameter(name);
}

void Character::SetColor(Color c) {
  if (SpriteRenderer* r = spriteRenderer_.get()) r->color = c;
}

void Character::SetNormalColor(Color c) {
  normalColor_ = c;
  SetColor(c);
}

// Compares icons by name, so two separate objects can count as one singer; the same object twice,
// or icons without a name, give false.
bool Character::SameLook(const Character* a, const Character* b) {
  return a && b && a != b && a->icon && b->icon && !a->icon->name.empty() && a->icon->name == b->icon->name;
}

void Character::Sing(int pose) {
  lastPose = pose;
  ++sings;
  SingPose(pose);
  SetColor(normalColor_);
}

// A missing second-set pose falls back to its first-set pose, once, since pose & 3 is below 4. The
// unmirrored pose is passed on, so it is mirrored a single time: swapped, 4 tries Sing7, then 0
// tries Sing3.
void Character::SingPose(int pose) {
  std::string name = "Sing" + std::to_string(Mirror(pose));
  if (Has(name))
    animator->SetTrigger(name);
  else if (pose >= 4)
    SingPose(pose & 3);
}

// Clears the start and end triggers of all eight poses, so a hold trigger not yet used cannot
// compete with the one set next.
void Character::ResetHoldTriggers() {
  for (int i = 0; i < 8; ++i) {
    for (const char* prefix : {"SingLongStart", "SingLongEnd"}) {
      std::string name = prefix + std::to_string(i);
      if (Has(name)) animator->ResetTrigger(name);
    }
  }
}

void Character::SingLongStart(int pose) {
  lastPose = pose;
  ++holdStarts;
  ResetHoldTriggers();
  HoldStartPose(pose);
  SetColor(normalColor_);
}

void Character::HoldStartPose(int pose) {
  std::string name = "SingLongStart" + std::to_string(Mirror(pose));
  if (Has(name))
    animator->SetTrigger(name);
  else if (pose >= 4)
    HoldStartPose(pose & 3);
}

void Character::SingLongEnd(int pose) {
  lastPose = pose;
  ++holdEnds;
  ResetHoldTriggers();
  HoldEndPose(pose);
}

void Character::HoldEndPose(int pose) {
  std::string name = "SingLongEnd" + std::to_string(Mirror(pose));
  if (Has(name))
    animator->SetTrigger(name);
  else if (pose >= 4)
    HoldEndPose(pose & 3);
}

void Character::MissNote(int pose) {
  lastPose = pose;
  ++misses;
  std::string name = "MissNote" + std::to_string(Mirror(pose));
  if (Has(name)) animator->SetTrigger(name);
  // Goes through SetColor, not SetNormalColor, so the colour to return to is kept.
  SetColor(colorChangeWhenMiss);
}

void Character::Idle(int bpm) {
  if (Has("Idle")) animator->SetTrigger("Idle");
  ApplyBeatSpeeds(static_cast<float>(bpm));
  SetColor(normalColor_);
}

void Character::ApplyBeatSpeeds(float bpm) {
  // A chart without a tempo has no beats: nothing to fit the clips to.
  if (bpm <= 0 || bpm == appliedBpm_) return;
  float beat = 60.0f / bpm;
  if (idleClip) {
    // At 120 bpm a beat is 0.5 s, so a 1 s idle clip at scale 1 gets speed 2 and fits one beat.
    idleSpeed_ = idleClip->length() * idleSpeedScale / beat;
    if (Has("IdleSpeed")) animator->SetFloat("IdleSpeed", idleSpeed_);
  }
  for (int i = 0; i < 8; ++i) {
    std::string name = "SingLongSpeed" + std::to_string(i);
    if (i < static_cast<int>(singLongClip.size()) && singLongClip[i] && Has(name))
      animator->SetFloat(name, singLongClip[i]->length() / beat);
  }
  appliedBpm_ = bpm;
}

void Character::ChangeAnimator(std::shared_ptr<AnimatorController> controller) {
  if (Animator* a = animator.get()) a->SetController(std::move(controller));
}

int Character::GetSortingOrder() const {
  SpriteRenderer* r = spriteRenderer_.get();
  return r ? r->sortingOrder : 0;
}

void Character::SetSortingOrder(int order) {
  if (SpriteRenderer* r = spriteRenderer_.get()) r->sortingOrder = order;
}

Vec3 Character::GetFootPosition() const {
  if (SceneObject* f = footTranform.get()) return f->transform().position();
  return transform().position();
}

void Character::SetPosition(Vec3 point) {
  Vec3 current = transform().position();
  // The foot keeps its offset from the root: root (2, 0), foot (2, -1) and target (5, 0) put the
  // root at (5, 1).
  transform().SetPosition(point - (GetFootPosition() - current));
}

Vec3 Character::GetCenterPosition() const {
  SpriteRenderer* r = spriteRenderer_.get();
  if (!r) return transform().position();
  Rect b = r->bounds();
  return {b.x + b.width / 2, b.y + b.height / 2, transform().position().z};
}

Vec3 Character::GetLeftPosition() const { return GetCenterPosition() - Vec3{offsetShowCam, 0, 0}; }
Vec3 Character::GetRightPosition() const { return GetCenterPosition() + Vec3{offsetShowCam, 0, 0}; }

Vec3 Character::GetBottomPosition() const {
  SpriteRenderer* r = spriteRenderer_.get();
  float half = r ? r->bounds().height / 2 : 0;
  return GetCenterPosition() - Vec3{0, half, 0};
}

Vec3 Character::GetFocusScale() const {
  if (focusCameraTranform) return Vec3{1, 1, 1} * focusScale;
  return {1, 1, 1};
}

void Character::Awake() {
  // Looks on the object itself, then in its children, then on a child named sprite. With none
  // found the handle stays empty, colour and order writes do nothing, and the centre falls back to
  // the object's position.
  SpriteRenderer* r = GetComponent<SpriteRenderer>();
  if (!r) r = GetComponentInChildren<SpriteRenderer>(true);
  if (!r)
    if (Transform* child = transform().Find("sprite")) r = child->gameObject().GetComponent<SpriteRenderer>();
  if (!r) return;
  spriteRenderer_.Reset(r);
  normalColor_ = r->color;
  r->SetEnabled(GameConst::ShowSingers > 0);
}

}  // namespace nf
