// The parts of one match, built together and wired to each other: what a
// part is handed here is all it reaches. The controller owns them; the
// match's own code and its tests reach a part through GameController::parts().
#pragma once
#include "gameplay/match/CameraFocus.h"
#include "gameplay/match/CutScenes.h"
#include "gameplay/match/LaneEffects.h"
#include "gameplay/match/MatchEnd.h"
#include "gameplay/match/NoteClock.h"
#include "gameplay/match/NoteField.h"
#include "gameplay/match/NoteSpawner.h"
#include "gameplay/match/NoteSpeed.h"
#include "gameplay/match/ScoreTally.h"
#include "gameplay/match/StageLoader.h"
#include "gameplay/match/TouchJudge.h"

namespace nf {

class MatchSink;
struct MatchScene;

/// Every part of a match.
struct MatchParts {
  MatchParts(MatchScene& scene, MatchSink& sink)
      : spawner(scene, field, noteClock, noteSpeed, sink),
        judge(scene, field, noteSpeed, sink),
        focus(scene),
        laneEffects(scene, sink),
        cutScenes(scene, focus, sink),
        end(scene, field, tally, cutScenes, focus, sink),
        stageLoader(scene, field, laneEffects, noteSpeed, focus, cutScenes, end, sink) {}
  MatchParts(const MatchParts&) = delete;
  MatchParts& operator=(const MatchParts&) = delete;

  NoteClock noteClock;
  NoteSpeed noteSpeed;
  ScoreTally tally;
  NoteField field;
  NoteSpawner spawner;
  TouchJudge judge;
  CameraFocus focus;
  LaneEffects laneEffects;
  CutScenes cutScenes;
  MatchEnd end;
  StageLoader stageLoader;
};

}  // namespace nf
