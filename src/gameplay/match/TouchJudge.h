// Touches on the note lanes and their judgement: which notes lie under a
// touch, how far from the tap line a hit lands (perfect, good, cool, bad),
// the held long notes, and a tap on an empty lane counted as a miss.
//
// The judgement windows widen with the fall speed (up to a limit): a fast
// note crosses more of the line in a frame.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "gameplay/TextScoreBonusEffect.h"

namespace nf {

class BoxBase;
class MatchSink;
class NoteSpeed;
class ObjectPool;
struct MatchScene;
struct NoteField;

/// Judges the touches of a match against its tap line.
class TouchJudge {
 public:
  TouchJudge(const MatchScene& scene, NoteField& field, const NoteSpeed& speed, MatchSink& sink)
      : scene_(scene), field_(field), speed_(speed), sink_(sink) {}

  /// The world y of the tap area (MatchScene::tTapArea), or GameConst::TapLineY without one.
  float TapLineY() const;
  /// The judgement windows' scale at fall speed `boxSpeed`.
  static float TouchUnit(float boxSpeed);
  /// The judgement of a hit `offset` world units from the line, windows scaled by `unit`.
  static JudgeType JudgeOffset(float offset, float unit);
  JudgeType Judge(const BoxBase& box) const;
  bool IsOverLine(const BoxBase& box, float offset) const;
  bool IsTouchLine(const BoxBase& box) const;
  /// The lane whose anchor is nearest to world x, or -1 without lanes.
  int LaneAt(float x) const;
  /// Player notes under a touch at world x, lowest first (see the .cpp).
  std::vector<BoxBase*> BoxesAt(float x, bool longOnly, bool includeHeldLong);
  /// The frame's touches: presses, holds and releases; a press on no note is a miss.
  void HandleTouches();
  /// Lets go of every held note (a new field).
  void Clear() { heldBoxes_.clear(); }

 private:
  template <class F>
  static void ForEachBox(ObjectPool& pool, F&& f);
  void Press(BoxBase& box, float y);
  void Release(BoxBase& box);
  bool WrongTap(float x, float y, const std::vector<Handle<SceneObject>>& pressed);
  bool PassedNoteUnder(float x);

  const MatchScene& scene_;
  NoteField& field_;
  const NoteSpeed& speed_;
  MatchSink& sink_;
  std::vector<Handle<SceneObject>> heldBoxes_;
};

}  // namespace nf
