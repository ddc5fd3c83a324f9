// What the parts of a match hand back up: the match's state, the start gate,
// the tasks it runs and the events it raises. The controller fills it; a part
// test fills it with a fake that records.
#pragma once
#include "gameplay/match/GameState.h"

namespace nf {

class BoxBase;
class Component;
class MapData;
class ObjectPool;
class Song;

/// The way up from a part of a match to the controller that owns it.
class MatchSink {
 public:
  virtual ~MatchSink() = default;

  /// The match's component: the parts run their tasks on it (they end with
  /// it), a handle to it tells whether the match still stands, and the tap
  /// area and note themes are built under its object.
  virtual Component& Host() = 0;
  virtual GameState State() const = 0;
  virtual void SetState(GameState state) = 0;

  // --- the stage load
  /// The music clock takes the song and its chart (MusicController::Init).
  virtual void InitClock(Song& song) = 0;
  /// A fresh match on the stage just built (_Replay).
  virtual void ResetMatch() = 0;
  /// The fall speed from the chart, the song and the boosts (resetSpeed).
  virtual void ResetSpeed() = 0;
  /// The stage's singers and tickers join the beat (AddTick).
  virtual void AddTick(MapData& stage) = 0;

  // --- starts
  /// The opening has ended: the start gate, unless the match has started.
  virtual void OpeningDone() = 0;
  /// A revival: the count-down again, and play resumes where it stopped.
  virtual void Revived() = 0;

  // --- notes
  /// A new note object joins the match; it goes back to `pool` when it leaves.
  virtual void NewNote(BoxBase& box, ObjectPool& pool) = 0;
  /// A generated song's note was spawned: music time, length, lane, whose.
  virtual void CustomNoteSpawned(float time, float length, int lane, bool isPlayer) = 0;
  /// A press took a note (onTouchBox).
  virtual void NotePressed(BoxBase& box) = 0;
  /// A tap found no note in `lane` (MissPressButton).
  virtual void WrongTap(int lane) = 0;

  // --- the end
  /// The match has ended, won or lost; raised once (onMatchFinished).
  virtual void Finished(bool won) = 0;
};

}  // namespace nf
