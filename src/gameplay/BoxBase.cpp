/*
 * Carries one pooled note from its setup to its return. setInfo gives it the controller and the
 * pool, initBox clears what the last use left, and setScaleBox shapes it as a tap or a hold.
 * LateUpdate then asks the controller which lines the note has crossed and leads on to a touch, a
 * miss or endMoving. A touch passes through touchedBox, longTouchedBox while it is held, and
 * touchEnd, with flags that let the press and its score count once.
 */
#include "gameplay/BoxBase.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/render/SpriteRenderer.h"
#include "engine/services/Haptics.h"
#include "foundation/GameConst.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "level/LevelController.h"
#include "songs/EventHandler.h"

namespace nf {

namespace {
void SetShown(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
// Hides only the picture: the object stays active, unlike in the overload above.
void SetShown(SpriteRenderer* r, bool shown) {
  if (r) r->SetEnabled(shown);
}
template <class List>
void SpriteFor(SpriteRenderer* r, const List& list, int lane) {
  // A lane without an entry in the list leaves the current sprite in place.
  if (r && lane >= 0 && static_cast<size_t>(lane) < list.size()) r->sprite = list[static_cast<size_t>(lane)];
}
}  // namespace

void BoxBase::setInfo(GameController* controller, SpawnPool* fromPool) {
  gameController = controller;
  pool = fromPool;
}

void BoxBase::initBox(int id, int num_, float speed_, float /*length*/, Vec3 position, int lane_, int animIndex_,
                      bool isOpponent_, bool isShowNote_, const std::string& noteTag_) {
  // A reused note still carries the flags of its last run. Left set, isTouched would make
  // touchedBox refuse the new press.
  canTouchLong = isJudged = isTouchEnded = isLastBox = false;
  heldLength = lastEffectLength = 0;
  isInScreen = isAtBottomLine = isPastBottomLine = isTriggerPerfect = isTouched = false;
  boxID = id;
  num = num_;
  speed = speed_;
  lane = lane_;
  animIndex = animIndex_;
  isOpponent = isOpponent_;
  isShowNote = isShowNote_;
  noteTag = noteTag_;
  transform().localPosition = position;
  scoreText = nullptr;
  // A clearTouchState still waiting from the last use must not run on the new note.
  StopAllCoroutines();
  StartCoroutine(clearTouchState());
  GameController* gc = gameController.get();
  // Opponent sprites are used unless the controller says both sides look alike; without a
  // controller an opponent's note keeps its own look.
  bool opponentLook = isOpponent && !(gc && gc->IsOpNoteSameWithPlayer());
  const SpriteList& heads = opponentLook ? iconSpriteListOpponent : iconSpriteList;
  const SpriteList& bodies = opponentLook ? lineSpriteListOpponent : lineSpriteList;
  const SpriteList& caps = opponentLook ? lineEndSpriteListOpponent : lineEndSpriteList;
  SpriteFor(icon.get(), heads, lane);
  SetShown(icon.get(), isShowNote);
  SpriteFor(line.get(), bodies, lane);
  SpriteFor(lineClone.get(), bodies, lane);
  SpriteFor(lineEnd.get(), caps, lane);
  SpriteFor(lineCloneEnd.get(), caps, lane);
  SetShown(line.get(), isShowNote);
  SetShown(lineEnd.get(), isShowNote);
  SetShown(lineCloneEnd.get(), true);  // a sliver of the last hold hid it
}

// At the next fixed step, gives a note that is still untouched its head back and clears its hold
// flags.
Task BoxBase::clearTouchState() {
  co_await WaitForFixedUpdate();
  // A note can be pressed (or sing itself) in the frame it appears, after a
  // hitch; clearing that press would let it be taken a second time.
  if (isTouched) co_return;
  isTouchEnded = canTouchLong = false;
  if (isShowNote) ShowHead(true);
}

void BoxBase::ShowHead(bool show) { SetShown(icon.get(), show); }

void BoxBase::setScaleBox(float s, int /*num*/) {
  sizeY = s;
  // From this size up the note is a hold. The cap's scale is the negative inverse of the body's:
  // with s = 5 on this branch the body is 4 and the cap -0.25, whose product stays -1 for any
  // length, so the cap is mirrored but not stretched.
  if (s >= GameController::DEFAULT_BOX_SIZE_OF_NOTE_SINGLE) {
    SetShown(lineObj.get(), true);
    if (SceneObject* body = lineObj.get()) body->transform().localScale = {1, s - 1, 0};
    if (SpriteRenderer* cap = lineEnd.get()) cap->transform().localScale = {1, -1 / (s - 1), 0};
  } else {
    transform().localScale = {GameConst::DefaultBoxSize, GameConst::DefaultBoxSize, 0};
  }
}

// Tests the same threshold as setScaleBox, so a note drawn as a hold is also played as one.
bool BoxBase::IsLongNote(int /*num*/, float scaledLength) {
  return scaledLength >= GameController::DEFAULT_BOX_SIZE_OF_NOTE_SINGLE;
}

float BoxBase::getTopAnchor() const { return worldY() + sizeY; }
float BoxBase::getTopAnchorLocal() const { return transform().localPosition.y + sizeY + 0.1f; }

bool BoxBase::isHoldFinished() const {
  GameController* gc = gameController.get();
  // The hold is over once the tap line is OFFSET_Y_END_LONG_NOTE or more above the note's top end.
  // Without a controller it does not finish.
  return gc && gc->TapLineY() >= getTopAnchor() + OFFSET_Y_END_LONG_NOTE;
}

// Null when there is no stage, or when the stage gives no singer for the tag; callers then skip
// the pose.
Character* BoxBase::Singer() const {
  GameController* gc = gameController.get();
  MapData* stage = gc ? gc->mapData : nullptr;
  if (!stage) return nullptr;
  return isOpponent ? stage->GetOpPlayer(noteTag) : stage->GetMyPlayer(noteTag);
}

// Runs after the controller's Update (and so after its touch handling): a
// press in this frame is seen before the miss line is tested.
void BoxBase::LateUpdate() {
  GameController* gc = gameController.get();
  if (!gc || !gc->isPlaying() || isBoxTouchFail) return;
  float containerY = gc->boxsContainer ? gc->boxsContainer->transform().position().y : 0;
  // Each crossing sets a flag, so the count, the miss test and the return to the pool happen once
  // per use, although the tests run every frame.
  if (!isInScreen && gc->isTriggerEnterTop(*this)) {
    isInScreen = true;
    gc->countBoxInScreen();
  }
  if (!isAtBottomLine && gc->isTriggerEnterBottom1(*this)) {
    isAtBottomLine = true;
    // In debug mode the note plays itself: it is pressed here and ended at the next line.
    if (GameConst::DebugMode)
      touchedBox(0, containerY);
    else
      checkMissed();
  }
  if (!isPastBottomLine && gc->isTriggerExitBottom1(*this)) {
    isPastBottomLine = true;
    if (GameConst::DebugMode) {
      // The full length is credited first, because touchEnd works out the health gain from
      // heldLength.
      heldLength = sizeY;
      touchEnd();
    }
    endMoving();
    return;
  }
  if (isMustTouch) {
    // An opponent's note presses itself. This may come up on many frames, since touchedBox turns
    // down a second press.
    if (gc->isTriggerPerfect(*this) && isOpponent) touchedBox(0, containerY);
    // Progress is the distance moved down since the press: pressed at y = 3 and now at 1, the note
    // has been held for 2.
    if (isOpponent && IsLongNote() && isTouched) longTouchedBox(startTouchPositionY - worldY());
  }
  if (isOpponent) return;
  // A hold ends by itself when its tail has passed, without waiting for the player to let go.
  if (IsLongNote() && isTouched && isHoldFinished()) touchEnd();
}

void BoxBase::checkMissed() {
  GameController* gc = gameController.get();
  if (isTouched || !gc || !gc->isPlaying() || isOpponent || !isMustTouch) return;
  // A handler that returns true has dealt with the miss, so the usual penalty is skipped.
  if (EventHandler::ins) {
    nlohmann::json data{{"note_id", animIndex}, {"note_tag", noteTag}, {"mustHitSection", true}};
    if (EventHandler::ins->HandleEvent(NoteEventType::MISS_NOTE, data)) return;
  }
  gc->MissNote(IsLongNote() ? calculateLength(sizeY) : 1);
}

bool BoxBase::touchedBox(float offset, float containerHeight) {
  if (isTouched) return false;
  GameController* gc = gameController.get();
  if (!gc) return false;
  gc->TruePressButton(isOpponent);
  bool handled = false;
  if (EventHandler::ins) {
    nlohmann::json data{{"note_id", animIndex}, {"note_tag", noteTag}, {"mustHitSection", !isOpponent}};
    handled = EventHandler::ins->HandleEvent(NoteEventType::TOUCHED_NOTE, data);
  }
  // Health changes only when no handler took the event. The player's press gains 1; the opponent's
  // costs enemyDamage, if the stage sets any.
  if (!handled && gc->healthBar) {
    if (isOpponent) {
      float damage = gc->mapData ? gc->mapData->enemyDamage : 0;
      if (damage > 0) gc->healthBar->Decrease(damage);
    } else {
      gc->healthBar->Increase(1);
    }
  }
  ShowHead(false);
  isTouched = true;
  touchOffset = offset;
  touchContainerY = containerHeight;
  // The zero point from which the progress of an opponent's hold is measured.
  startTouchPositionY = worldY();
  // Judged before touchEnd can run, so that NoteScore is given a note that already carries its
  // judgement.
  if (!isOpponent && !isJudged) {
    judgeTouch();
    isJudged = true;
  }
  // Every part below is optional: a missing one is skipped, the press goes on.
  if (IsLongNote()) {
    canTouchLong = true;
    // The clone takes the body's place and starts with the same position and scale. longTouchedBox
    // then shrinks the clone and leaves the body's own scale alone.
    SetShown(lineObj.get(), false);
    if (SceneObject* clone = cloneLineObj.get()) {
      SetShown(clone, isShowNote);
      if (SceneObject* body = lineObj.get()) {
        clone->transform().SetPosition(body->transform().position());
        clone->transform().localScale = body->transform().localScale;
      }
      if (lineCloneEnd && lineEnd) lineCloneEnd->transform().localScale = lineEnd->transform().localScale;
    }
    if (!isOpponent) gc->StartLoopTouchAnim(lane);
    if (Character* singer = Singer()) singer->SingLongStart(animIndex);
    // Pressed when already past its end: the hold starts and ends at once,
    // so the receptor loop and the hold pose stop again.
    if (isHoldFinished()) touchEnd();
  } else {
    if (!isOpponent) gc->PlayTouchAnim(lane);
    if (Character* singer = Singer()) singer->Sing(animIndex);
    // A tap has no held phase, so its score is added within the press itself.
    touchEnd();
  }
  return true;
}

void BoxBase::judgeTouch() {
  GameController* gc = gameController.get();
  if (!gc) return;
  judgeType = gc->PlayBoxTouchedEffectText(*this);
  if (judgeType == JudgeType::PERFECT) gc->addTouchEffect(transform().position(), animIndex);
}

void BoxBase::longTouchedBox(float progress) {
  if (isTouchEnded || !IsLongNote()) return;
  GameController* gc = gameController.get();
  if (!gc) return;
  // Keeps the furthest progress, so a smaller later value cannot reduce the health gained at the
  // end.
  heldLength = std::max(heldLength, progress);
  // Spaces the effects by distance and not by frames: the next one needs more than
  // SIZE_Y_SHOW_EFFECT of progress beyond the last.
  if (!isOpponent && judgeType == JudgeType::PERFECT && progress > lastEffectLength + SIZE_Y_SHOW_EFFECT) {
    lastEffectLength = progress;
    gc->addTouchEffect({worldX(), gc->TapLineY(), 0}, animIndex);
    Haptics::Play(HapticType::Medium);
  }
  if (SceneObject* clone = cloneLineObj.get()) {
    Vec3 p = clone->transform().position();
    clone->transform().SetPosition({p.x, gc->TapLineY(), p.z});
    // The 1 matches the s - 1 of setScaleBox: a length of 6 held for 2 leaves a body of 3. The
    // floor of 0 keeps an overrun from turning the body upside down.
    float h = std::max(0.f, sizeY - progress - 1);
    clone->transform().localScale = {clone->transform().localScale.x, h, 1};
    // The cap's scale is the inverse of the body's: below a sliver it would
    // spike across the screen, so it hides instead.
    if (SpriteRenderer* cap = lineCloneEnd.get()) {
      bool visible = h >= MIN_CAP_BODY;
      cap->SetEnabled(visible);
      if (visible) cap->transform().localScale = {1, -1 / h, 0};
    }
  }
  if (isHoldFinished()) touchEnd();
}

void BoxBase::touchEnd() {
  // Several paths lead here, and a hold can reach it more than once. Only the first call after a
  // press goes through.
  if (!isTouched || isTouchEnded) return;
  GameController* gc = gameController.get();
  // Marked first: the score below must never be added twice for one note.
  isTouchEnded = true;
  if (gc && !isOpponent) gc->updateScore(gc->score() + calculateScore());
  if (IsLongNote()) {
    if (gc) gc->StopLoopTouchAnime(lane);
    if (Character* singer = Singer()) singer->SingLongEnd(animIndex);
    if (!isOpponent && gc && gc->healthBar) {
      // One step is left to the press itself, so a hold worth 4 steps asks for 3 more here and one
      // worth a single step for none.
      int n = std::max(0, calculateLength(heldLength) - 1);
      if (n > 0) gc->healthBar->Increase(n);
    }
  }
  SetShown(cloneLineObj.get(), false);
}

void BoxBase::endMoving() {
  GameController* gc = gameController.get();
  gameObject().SetActive(false);
  if (pool) pool->Return(&gameObject());
  if (gc) gc->countBoxPass(!isOpponent);
  SetShown(cloneLineObj.get(), false);
  // The label goes back to a pool of its own. Dropping the handle keeps the note from returning it
  // twice.
  if (SceneObject* label = scoreText.get()) {
    if (gc) gc->boxNumPool().Return(label, false);
    scoreText = nullptr;
  }
}

int BoxBase::calculateScore() const {
  GameController* gc = gameController.get();
  return gc ? gc->NoteScore(*this) : 0;
}

int BoxBase::calculateLength(float x) {
  // Each DefaultBoxSize of length is half a step, rounded up: five of them give 2.5 and so 3
  // steps, if the limit allows.
  int steps = static_cast<int>(std::ceil(x / GameConst::DefaultBoxSize * 0.5f));
  // The inner max keeps the upper bound from falling below 1, since std::clamp requires its bounds
  // in order.
  return std::clamp(steps, 1, std::max(1, GameConst::MaxHoldLengthSteps));
}

// Clears the run's values only; sprites, a waiting coroutine and the score label are left to
// initBox and endMoving.
void BoxBase::reset() {
  isTouched = canTouchLong = isJudged = isTouchEnded = isLastBox = false;
  num = 0;
  speed = 0;
  heldLength = lastEffectLength = 0;
  isInScreen = isAtBottomLine = isPastBottomLine = isTriggerPerfect = false;
}

}  // namespace nf
