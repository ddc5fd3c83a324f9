// A part of a match on its own, without a controller: a scene of bare objects
// (`AddLanes` gives it the four lane anchors), the state every part shares,
// and a sink that records what the parts hand up. The parts' tasks run on a
// plain component.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameConst.h"
#include "gameplay/BoxBase.h"
#include "gameplay/match/MatchScene.h"
#include "gameplay/match/MatchSink.h"
#include "gameplay/match/NoteClock.h"
#include "gameplay/match/NoteField.h"
#include "gameplay/match/NoteSpeed.h"
#include "gameplay/match/ScoreTally.h"
#include "support/TestEngine.h"

namespace nf::test {

/// What the parts hand up, recorded where a test reads it; the state is the
/// test's to set.
class RecordingSink : public MatchSink {
 public:
  Component& Host() override { return *host; }
  GameState State() const override { return state; }
  void SetState(GameState s) override { state = s; }
  void InitClock(Song&) override { calls.push_back("init clock"); }
  void ResetMatch() override { calls.push_back("reset match"); }
  void ResetSpeed() override { calls.push_back("reset speed"); }
  void AddTick(MapData&) override { calls.push_back("add tick"); }
  void OpeningDone() override { calls.push_back("opening done"); }
  void Revived() override { calls.push_back("revived"); }
  // Notes come back to their pool; no controller to report to.
  void NewNote(BoxBase& box, ObjectPool& pool) override { box.setInfo(nullptr, &pool); }
  void CustomNoteSpawned(float, float, int, bool) override {}
  void NotePressed(BoxBase&) override {}
  void WrongTap(int) override {}
  void Finished(bool won) override { finished.push_back(won); }

  Component* host = nullptr;
  GameState state = GameState::PREPARING;
  std::vector<std::string> calls;
  std::vector<bool> finished;
};

class MatchPartTest : public EngineTest {
 protected:
  struct Host : Component {};
  void SetUp() override {
    EngineTest::SetUp();
    GameConst::ResetToDefaults();
    sink.host = SceneObject::Create("match")->AddComponent<Host>();
  }
  /// Lanes at x -1.5, -0.5, 0.5 and 1.5, `y` up the field.
  void AddLanes(float y) {
    for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) {
      SceneObject* lane = SceneObject::Create("lane");
      lane->transform().localPosition = {x, y, 0};
      scene.defaulBoxPos.push_back(&lane->transform());
    }
  }
  RecordingSink sink;
  MatchScene scene;
  NoteClock clock;
  NoteSpeed speed;
  ScoreTally tally;
  NoteField field;
};

}  // namespace nf::test
