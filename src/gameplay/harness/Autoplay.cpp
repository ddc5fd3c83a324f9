#include "gameplay/harness/Autoplay.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "foundation/GameConst.h"
#include "gameplay/GameController.h"
#include "gameplay/MusicController.h"
#include "level/LevelController.h"

namespace nf {

namespace {
Vec2 LaneScreenPoint(GameController& gc, int lane) {
  float x = static_cast<size_t>(lane) < gc.defaulBoxPos.size()
                ? gc.defaulBoxPos[static_cast<size_t>(lane)]->position().x
                : 0.f;
  Vec3 world{x, gc.TapLineY(), 0};
  Camera* cam = gc.mainCamera ? gc.mainCamera.get() : Camera::main();
  return cam ? cam->WorldToScreenPoint(world).xy() : world.xy();
}
}  // namespace

void Autoplay::BuildPlan(GameController& gc) {
  plan_.clear();
  next_ = 0;
  planned_ = &gc;
  // A generated song's notes are planned as they spawn; the stage song's
  // chart, still loaded beside it, is not played.
  if (!gc.musicController || gc.choice.IsGenerated()) return;
  bool swap = gc.choice.swap;
  double lead = GameConst::MusicDelay + GameConst::NoteTimeOffset + GameController::timeNoteDelay / 1000.0;
  for (const ChartSegment& seg : gc.musicController->levelData.segments)
    for (const ChartGroup& group : seg.notes)
      for (const ChartSection& s : group) {
        bool isPlayer = (s.mustHitSection != swap) != gc.isDataSwap;
        if (!isPlayer) continue;
        float scaled = std::max(s.length * gc.boxSpeed(), GameConst::DefaultBoxSize);
        double at = s.start_time + lead + offsetMs / 1000.0;
        // A hold ends once the note's top has passed the line.
        double hold = scaled >= GameController::DEFAULT_BOX_SIZE_OF_NOTE_SINGLE ? scaled / gc.boxSpeed() + 0.05 : 0;
        plan_.push_back({at, at + hold, std::clamp(std::max(0, s.note_id) % 4, 0, 3)});
      }
  std::stable_sort(plan_.begin(), plan_.end(), [](const Press& a, const Press& b) { return a.at < b.at; });
}

void Autoplay::Update() {
  GameController* gc = GameController::THIS;
  if (!gc || !gc->musicController) return;
  if (gc != listened_) {
    // A generated song has no chart: its notes are planned as they spawn
    // (ahead of the music, in time order), pressed and not held.
    listened_ = gc;
    gc->onCustomNoteSpawned.Add(
        [this](float time, float, int lane, bool isPlayer) {
          if (!isPlayer) return;
          double lead = GameConst::MusicDelay + GameConst::NoteTimeOffset + GameController::timeNoteDelay / 1000.0;
          double at = time + lead + offsetMs / 1000.0;
          spawned_.push_back({at, at, lane});
        },
        this);
  }
  if (gc != planned_ && gc->distanceMoving() > 0) BuildPlan(*gc);
  if (gc == planned_ && !spawned_.empty()) {
    plan_.insert(plan_.end(), spawned_.begin(), spawned_.end());
    spawned_.clear();
    std::stable_sort(plan_.begin() + static_cast<std::ptrdiff_t>(next_), plan_.end(),
                     [](const Press& a, const Press& b) { return a.at < b.at; });
  }
  if (gc != planned_) return;
  if (gc->gameState != GameState::PLAYING) return;
  double pos = gc->musicController->GetCurrentTimePlay();
  // Press in the frame whose music position is nearest the note's time.
  double half = Time::deltaTime() * 0.5;
  if (!playing) {
    // The notes that pass meanwhile are the player's to miss.
    while (next_ < plan_.size() && pos + half >= plan_[next_].at) ++next_;
  }
  for (int lane = 0; lane < 4; ++lane) {
    if (down_[static_cast<size_t>(lane)] && (!playing || pos + half >= downUntil_[static_cast<size_t>(lane)])) {
      Input::SimulateTouch(FingerOf(lane), LaneScreenPoint(*gc, lane), TouchPhase::Ended);
      down_[static_cast<size_t>(lane)] = false;
    }
  }
  while (next_ < plan_.size() && pos + half >= plan_[next_].at) {
    const Press& p = plan_[next_];
    auto l = static_cast<size_t>(p.lane);
    if (down_[l]) break;  // the finger lifts first; this press comes next frame
    Input::SimulateTouch(FingerOf(p.lane), LaneScreenPoint(*gc, p.lane), TouchPhase::Began);
    down_[l] = true;
    downUntil_[l] = p.until;
    ++next_;
  }
}

void LaneKeys::Update() {
  GameController* gc = GameController::THIS;
  if (!gc) return;
  static constexpr KeyCode kKeys[4][2] = {{KeyCode::D, KeyCode::LeftArrow},
                                          {KeyCode::F, KeyCode::DownArrow},
                                          {KeyCode::J, KeyCode::UpArrow},
                                          {KeyCode::K, KeyCode::RightArrow}};
  for (int lane = 0; lane < 4; ++lane) {
    bool down = false, edgeDown = false, edgeUp = false;
    for (KeyCode k : kKeys[lane]) {
      // Debug keys take precedence in developer runs: D, and the arrows with Shift.
      bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
      if (GameController::debugKeys &&
          (k == KeyCode::D || (shift && (k == KeyCode::LeftArrow || k == KeyCode::RightArrow))))
        continue;
      down |= Input::GetKey(k);
      edgeDown |= Input::GetKeyDown(k);
      edgeUp |= Input::GetKeyUp(k);
    }
    int finger = 10 + lane;
    Vec2 p = LaneScreenPoint(*gc, lane);
    if (edgeDown) Input::SimulateTouch(finger, p, TouchPhase::Began);
    if (edgeUp && !down) Input::SimulateTouch(finger, p, TouchPhase::Ended);
  }
}

}  // namespace nf
