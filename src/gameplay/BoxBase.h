// One note on a lane: the player's or the opponent's, short (a head) or long
// (a head and a body to hold). Boxes never move by themselves: the note
// container carries them. Each frame (LateUpdate, after the controller's touch
// handling) a box asks the controller's line tests where it stands.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "ui/ObjectPool.h"

namespace nf {

struct Sprite;
class Character;
class GameController;
class SpriteRenderer;

class BoxBase : public Component {
 public:
  static constexpr float SIZE_X = 0.79f;
  static constexpr float EXTRA_X = 0.3f;
  static constexpr float EXTRA_Y = 0.5f;
  static constexpr float OFFSET_Y_END_LONG_NOTE = 0;
  static constexpr float OFFSET_Y_SHOW_TOUCH = 0.5f;
  static constexpr float SIZE_Y_SHOW_EFFECT = 1.5f;
  /// Held body left below which the inverse-scaled cap is hidden.
  static constexpr float MIN_CAP_BODY = 0.05f;
  static constexpr float TOP_Y_OFFSET = 1.0f;

  using SpriteList = std::vector<std::shared_ptr<Sprite>>;
  SpriteList iconSpriteList, iconSpriteListOpponent;
  SpriteList lineSpriteList, lineSpriteListOpponent;
  SpriteList lineEndSpriteList, lineEndSpriteListOpponent;

  int boxID = 0;
  int num = 0;
  bool isTouched = false;
  float speed = 0;
  bool canTouchLong = false;
  float sizeY = 0;
  bool isBoxTouchFail = false;
  float startTouchPositionY = 0;
  std::string noteTag;
  // Optional parts of the template; any may be absent.
  Handle<SceneObject> lineObj;
  Handle<SceneObject> cloneLineObj;
  Handle<SceneObject> scoreText;
  Handle<SpriteRenderer> icon, line, lineEnd, lineClone, lineCloneEnd;
  bool isLastBox = false;
  Handle<GameController> gameController;
  SpawnPool* pool = nullptr;
  float heldLength = 0;
  bool isTouchEnded = false;
  bool isInScreen = false, isAtBottomLine = false, isPastBottomLine = false;
  bool isTriggerPerfect = false;
  bool isJudged = false;
  JudgeType judgeType = JudgeType::BAD;
  int lane = 0;
  bool isOpponent = false;
  Handle<BoxBase> nextBox, previousBox;
  bool isShowNote = true;
  int animIndex = 0;
  bool isMustTouch = true;
  float lastEffectLength = 0;
  // What the press recorded (kept for the record, not read by the match).
  float touchOffset = 0, touchContainerY = 0;

  void setInfo(GameController* controller, SpawnPool* fromPool);
  void initBox(int id, int num, float speed, float length, Vec3 position, int lane, int animIndex, bool isOpponent,
               bool isShowNote, const std::string& noteTag);
  void setScaleBox(float scaledLength, int num);
  bool touchedBox(float touchOffset, float containerHeight);
  void longTouchedBox(float progress);
  void touchEnd();
  void endMoving();
  int calculateScore() const;
  static int calculateLength(float x);
  static bool IsLongNote(int num, float scaledLength);
  bool IsLongNote() const { return IsLongNote(num, sizeY); }
  bool isBonus() const { return false; }
  float getTopAnchor() const;
  float getTopAnchorLocal() const;
  void reset();
  bool isHoldFinished() const;
  void checkMissed();
  float worldY() const { return transform().position().y; }
  float worldX() const { return transform().position().x; }

 protected:
  void LateUpdate() override;

 private:
  void judgeTouch();
  Task clearTouchState();
  void ShowHead(bool show);
  Character* Singer() const;
};

}  // namespace nf
