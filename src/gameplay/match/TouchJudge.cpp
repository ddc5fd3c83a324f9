#include "gameplay/match/TouchJudge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "foundation/GameConst.h"
#include "gameplay/BoxBase.h"
#include "gameplay/match/MatchScene.h"
#include "gameplay/match/MatchSink.h"
#include "gameplay/match/NoteField.h"
#include "gameplay/match/NoteSpeed.h"
#include "ui/ObjectPool.h"

namespace nf {

namespace {
constexpr float kPerfectRange = 0.5f;
constexpr float kGoodRange = 0.75f;
constexpr float kCoolRange = 0.9f;
constexpr float kPassedNoteHalfWidth = 1.09f;

bool InLane(float x, float boxX, float halfWidth) { return x >= boxX - halfWidth && x <= boxX + halfWidth; }
}  // namespace

template <class F>
void TouchJudge::ForEachBox(ObjectPool& pool, F&& f) {
  // A callback may release a box; walk a copy of the in-use list.
  std::vector<Handle<SceneObject>> used = pool.usedObjects;
  for (const auto& h : used)
    if (SceneObject* o = h.get())
      if (BoxBase* b = o->GetComponent<BoxBase>()) f(*b);
}

// --- the line ------------------------------------------------------------------

float TouchJudge::TapLineY() const {
  Transform* tap = scene_.tTapArea;
  return tap ? tap->position().y : GameConst::TapLineY;
}

float TouchJudge::TouchUnit(float boxSpeed) {
  return std::min(GameConst::MaxTouchToleranceScale, boxSpeed / GameConst::DefaultBoxSpeed);
}

JudgeType TouchJudge::JudgeOffset(float offset, float unit) {
  float off = std::fabs(offset);
  if (off <= kPerfectRange * unit) return JudgeType::PERFECT;
  if (off <= kGoodRange * unit) return JudgeType::GOOD;
  if (off <= kCoolRange * unit) return JudgeType::COOL;
  return JudgeType::BAD;
}

JudgeType TouchJudge::Judge(const BoxBase& box) const {
  return JudgeOffset(box.worldY() - TapLineY(), TouchUnit(speed_.boxSpeed));
}

bool TouchJudge::IsOverLine(const BoxBase& box, float offset) const { return box.worldY() <= TapLineY() - offset; }

bool TouchJudge::IsTouchLine(const BoxBase& box) const {
  return std::fabs(box.worldY() - TapLineY()) <= GameConst::TouchTolerance;
}

int TouchJudge::LaneAt(float x) const {
  int best = -1;
  float bestD = 0;
  const std::vector<Transform*>& lanes = scene_.defaulBoxPos;
  for (size_t i = 0; i < lanes.size(); ++i) {
    float d = std::fabs(lanes[i]->position().x - x);
    if (best < 0 || d < bestD) {
      best = static_cast<int>(i);
      bestD = d;
    }
  }
  return best;
}

// --- notes under a touch ------------------------------------------------------------

// A touch first takes the notes whose body lies on the line within the lane's
// width; with none (and no hold asked for) it widens to the neighbour's edge
// and the touch tolerance, so a tap just off a note still counts.
std::vector<BoxBase*> TouchJudge::BoxesAt(float x, bool longOnly, bool includeHeldLong) {
  std::vector<BoxBase*> out;
  float t = TapLineY();
  float half = GameConst::DefaultBoxSize * 0.5f;
  auto inRange = [&](BoxBase& b, float halfWidth, float below, bool allowTouched) {
    if (b.isOpponent || (b.isTouched && !allowTouched)) return false;
    if (!b.gameObject().activeInHierarchy()) return false;
    float y = b.worldY();
    return InLane(x, b.worldX(), halfWidth) && t >= y - below && t <= y + std::max(below, b.sizeY);
  };
  auto take = [&](float halfWidth, float below, bool allowLongTouched) {
    if (!longOnly) {
      ForEachBox(field_.boxSquarePool, [&](BoxBase& b) {
        if (inRange(b, halfWidth, below, false)) out.push_back(&b);
      });
    }
    ForEachBox(field_.boxSquareLongPool, [&](BoxBase& b) {
      if (inRange(b, halfWidth, below, allowLongTouched)) out.push_back(&b);
    });
    // Tagged pools hold short and long notes alike: their long ones are held
    // like any other long note.
    for (auto& [tag, pool] : field_.specialBoxPoolHash)
      ForEachBox(pool, [&](BoxBase& b) {
        bool isLong = b.IsLongNote();
        if ((isLong || !longOnly) && inRange(b, halfWidth, below, isLong && allowLongTouched)) out.push_back(&b);
      });
  };
  take(BoxBase::SIZE_X, half, includeHeldLong);
  if (!includeHeldLong && out.empty())
    take(BoxBase::SIZE_X + BoxBase::EXTRA_X, GameConst::TouchTolerance * TouchUnit(speed_.boxSpeed), false);
  std::stable_sort(out.begin(), out.end(), [](BoxBase* a, BoxBase* b) { return a->worldY() < b->worldY(); });
  return out;
}

bool TouchJudge::PassedNoteUnder(float x) {
  float t = TapLineY();
  float half = GameConst::DefaultBoxSize * 0.5f;
  BoxBase* found = nullptr;
  auto visit = [&](BoxBase& b) {
    if (found || b.isOpponent || b.isTouched || !InLane(x, b.worldX(), kPassedNoteHalfWidth)) return;
    if (t > b.worldY() + std::max(half, b.sizeY)) found = &b;
  };
  ForEachBox(field_.boxSquarePool, visit);
  for (auto& [tag, pool] : field_.specialBoxPoolHash) ForEachBox(pool, visit);
  ForEachBox(field_.boxSquareLongPool, visit);
  if (found) Log::Info("have box miss press " + found->gameObject().name);
  return found != nullptr;
}

// --- the frame's touches -------------------------------------------------------------

void TouchJudge::Press(BoxBase& box, float y) {
  if (y > 0) return;
  if (!box.isOpponent)
    box.touchedBox(TapLineY() - box.worldY(),
                   scene_.boxsContainer ? scene_.boxsContainer->transform().localPosition.y : 0);
  sink_.NotePressed(box);
}

void TouchJudge::Release(BoxBase& box) {
  box.touchEnd();
  std::erase_if(heldBoxes_, [&](const Handle<SceneObject>& h) { return h.get() == &box.gameObject(); });
}

// A tap on no note is a miss, unless a note already passed under it: the
// player was late, and that note's own miss has counted.
bool TouchJudge::WrongTap(float x, float y, const std::vector<Handle<SceneObject>>& pressed) {
  if (y > 0 || !pressed.empty()) return false;
  int lane = LaneAt(x);
  if (lane < 0 || PassedNoteUnder(x)) return false;
  sink_.WrongTap(lane);
  return true;
}

void TouchJudge::HandleTouches() {
  int count = Input::touchCount();
  if (count == 0) {
    heldBoxes_.clear();
    return;
  }
  Camera* cam = scene_.mainCamera ? scene_.mainCamera.get() : Camera::main();
  std::vector<Handle<SceneObject>> frame;
  auto contains = [&](const std::vector<Handle<SceneObject>>& list, SceneObject* o) {
    return std::any_of(list.begin(), list.end(), [&](const Handle<SceneObject>& h) { return h.get() == o; });
  };
  for (int i = 0; i < count; ++i) {
    Touch touch = Input::GetTouch(i);
    // A panel over the field (an advert, the pause panel, an end screen)
    // takes the touch; a held note under it then ends below.
    if (!Canvas::RaycastAll(touch.position).empty()) continue;
    Vec3 w = cam ? cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0}) : Vec3{touch.position};
    switch (touch.phase) {
      case TouchPhase::Began: {
        auto boxes = BoxesAt(w.x, false, false);
        if (!boxes.empty()) {
          Press(*boxes.front(), w.y);
          // Two fingers on one note count it once.
          if (!contains(frame, &boxes.front()->gameObject())) frame.emplace_back(&boxes.front()->gameObject());
        }
        WrongTap(w.x, w.y, frame);
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        for (BoxBase* b : BoxesAt(w.x, true, true)) {
          if (b->canTouchLong) b->longTouchedBox(TapLineY() - b->worldY());
          if (!contains(frame, &b->gameObject())) frame.emplace_back(&b->gameObject());
        }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        for (BoxBase* b : BoxesAt(w.x, false, true)) Release(*b);
        break;
    }
  }
  for (const auto& h : heldBoxes_) {
    SceneObject* o = h.get();
    if (!o) continue;
    BoxBase* b = o->GetComponent<BoxBase>();
    if (!b) continue;
    bool kept = std::any_of(frame.begin(), frame.end(), [&](const Handle<SceneObject>& f) {
      BoxBase* fb = f ? f->GetComponent<BoxBase>() : nullptr;
      return fb && fb->boxID == b->boxID;
    });
    if (!kept) b->touchEnd();
  }
  heldBoxes_ = std::move(frame);
}

}  // namespace nf
