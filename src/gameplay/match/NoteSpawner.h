// Note spawning: the notes of the chart (or of a generated song's onsets)
// that fall due within the spawn horizon are taken from pools and placed on
// the note container against the note clock, so each reaches the tap line
// when the music reaches its time.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "audio/RhythmData.h"
#include "gameplay/match/GeneratedChart.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "ui/ObjectPool.h"

namespace nf {

class BoxBase;
class GameController;

/// The pools and spawn state of the notes of one match.
class NoteSpawner {
 public:
  explicit NoteSpawner(GameController& match) : match_(match) {}

  ObjectPool boxSquarePool;
  ObjectPool boxSquareLongPool;
  ObjectPool boxNumPool;
  /// Pools of tagged notes, one per note template path.
  std::map<std::string, ObjectPool> specialBoxPoolHash;
  /// Templates by resource path; the stage or note theme may replace them.
  std::string boxSquarePrefab = "notes/default-short";
  std::string boxSquareLongPrefab = "notes/default-long";

  int spawnedNoteCount = 0;
  /// Notes up to this music time are spawned this frame.
  float spawnUntilTime = 0;

  /// The chart's next row, when it falls within the horizon.
  void SpawnChartNotes();
  /// Notes of a generated song from its rhythm analysis (the choice's customSongData):
  /// its chart is made on the first call (GeneratedChart), then each note
  /// spawns once the horizon reaches its time, at the height of its own time.
  void SpawnCustomNotes();
  /// The generated song's notes; empty before the first SpawnCustomNotes.
  const std::vector<GeneratedNote>& customChart() const { return customChart_; }
  void SpawnNote(float time, int num, float length, float speed, float scaledLength, bool isPlayer, int noteId,
                 int rowIndex, bool show, const std::string& tag);
  SceneObject* GetBoxObject(int num, float scaledLength, int noteId, const std::string& tag, bool isPlayer);
  SceneObject* GetSpecialBoxObject(int num, float scaledLength, int noteId, const std::string& tag, bool isPlayer);
  /// Every note back to nothing: a new or replayed song.
  void Reset();
  /// Whether an opponent note starting at `start` is shown: not too close
  /// behind a player note, and only where opponent notes are wanted.
  bool ShowOpponentNote(float start) const;

 private:
  SceneObject* AddToPool(ObjectPool& pool, SceneObject* o);

  GameController& match_;
  Handle<BoxBase> lastRowBox_;
  Handle<BoxBase> lastSpawnedBox_;
  float lastPlayerNoteEnd_ = -10;
  void BuildCustomChart(const BeatSift::RhythmData& rhythm);
  // Generated songs: the chart, made once, and the next note to spawn.
  std::vector<GeneratedNote> customChart_;
  bool customChartBuilt_ = false;
  size_t customNext_ = 0;
};

}  // namespace nf
