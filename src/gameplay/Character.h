// A singer on the stage. Match events arrive as poses (0-3 left, down, up,
// right; 4-7 an optional second set) and become triggers and speeds of the
// singer's animator. Every parameter write first checks that the controller
// has that exact name, so controllers without some poses are left alone.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/IBeatListener.h"

namespace nf {

class Animator;
class AnimatorController;
class AnimationClip;
class SpriteRenderer;
struct Sprite;

/// What the match asks of a singer.
class ISinger {
 public:
  virtual ~ISinger() = default;
  virtual void Sing(int pose) = 0;
  virtual void SingLongStart(int pose) = 0;
  virtual void SingLongEnd(int pose) = 0;
  virtual void MissNote(int pose) = 0;
};

class Character : public Component, public ISinger, public IBeatListener {
 public:
  Handle<Animator> animator;
  std::shared_ptr<AnimationClip> idleClip;
  std::vector<std::shared_ptr<AnimationClip>> singLongClip;
  float idleSpeedScale = 1;
  std::shared_ptr<Sprite> icon;
  std::shared_ptr<Sprite> iconDie;
  float offsetShowCam = 1;
  Handle<SceneObject> footTranform;
  Handle<SceneObject> focusCameraTranform;
  bool isPlayerSidePrefab = false;
  float characterSelectionScale = 1;
  float focusScale = 1;
  Color colorChangeWhenMiss{0.33333334f, 0.15686275f, 0.75686276f, 1};
  bool isSwapCharacter = false;
  std::string tag;

  void Sing(int pose) override;
  void SingLongStart(int pose) override;
  void SingLongEnd(int pose) override;
  void MissNote(int pose) override;
  void Idle(int bpm);
  void Tick(int bpm) override { Idle(bpm); }

  void ChangeAnimator(std::shared_ptr<AnimatorController> controller);
  int GetSortingOrder() const;
  void SetSortingOrder(int order);

  Vec3 GetFootPosition() const;
  /// Moves the singer so that its foot point lands on `point`.
  void SetPosition(Vec3 point);
  Vec3 GetCenterPosition() const;
  Vec3 GetLeftPosition() const;
  Vec3 GetRightPosition() const;
  Vec3 GetBottomPosition() const;
  SceneObject* GetFocusTransform() const { return focusCameraTranform.get(); }
  Vec3 GetFocusScale() const;

  float idleSpeed() const { return idleSpeed_; }
  float appliedBpm() const { return appliedBpm_; }
  SpriteRenderer* spriteRenderer() const { return spriteRenderer_.get(); }
  Color normalColor() const { return normalColor_; }
  /// The colour the singer is drawn in when not flashing a miss.
  void SetNormalColor(Color c);
  /// Both are the same singer (the player may pick the song's own singer).
  static bool SameLook(const Character* a, const Character* b);

  /// Left and right exchanged when the singer stands on the other side.
  int Mirror(int pose) const;

  // What the match asked of this singer, as passed in (read by match tests).
  int lastPose = -1;
  int sings = 0, holdStarts = 0, holdEnds = 0, misses = 0;

 protected:
  void Awake() override;

 private:
  bool Has(const std::string& name) const;
  void SingPose(int pose);
  void HoldStartPose(int pose);
  void HoldEndPose(int pose);
  void ResetHoldTriggers();
  void SetColor(Color c);
  void ApplyBeatSpeeds(float bpm);

  float idleSpeed_ = 1;
  float appliedBpm_ = 0;
  Handle<SpriteRenderer> spriteRenderer_;
  Color normalColor_ = Color::white();
};

}  // namespace nf
