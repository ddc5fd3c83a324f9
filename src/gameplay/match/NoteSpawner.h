// Note spawning: the notes of the chart (or of a generated song's onsets)
// that fall due within the spawn horizon are taken from the field's pools and
// placed on the note container against the note clock, so each reaches the
// tap line when the music reaches its time.
#pragma once
#include <string>
#include <vector>

#include "audio/RhythmData.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "gameplay/match/GeneratedChart.h"

namespace nf {

class BoxBase;
class MatchSink;
class NoteClock;
class NoteSpeed;
class ObjectPool;
struct MatchScene;
struct NoteField;

/// One note to place: where it falls in the song and how it looks.
struct NoteSpawn {
  float time = 0;          // music seconds
  int num = 1;             // the chart section's "num", kept
  float length = 0;        // seconds; 0 takes the chart's shortest
  float speed = 0;         // the chart segment's speed, kept
  float scaledLength = 0;  // world units: a long note from DEFAULT_BOX_SIZE_OF_NOTE_SINGLE
  bool isPlayer = true;
  int noteId = 0;    // the singing pose; its lane is noteId % 4
  int rowIndex = 0;  // notes of the same row spawned before it
  bool show = true;
  std::string tag;
};

/// The spawn state of the notes of one match.
class NoteSpawner {
 public:
  NoteSpawner(const MatchScene& scene, NoteField& field, const NoteClock& clock, const NoteSpeed& speed,
              MatchSink& sink)
      : scene_(scene), field_(field), clock_(clock), speed_(speed), sink_(sink) {}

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
  void SpawnNote(const NoteSpawn& note);
  SceneObject* GetBoxObject(int num, float scaledLength, int noteId, const std::string& tag, bool isPlayer);
  SceneObject* GetSpecialBoxObject(int num, float scaledLength, int noteId, const std::string& tag, bool isPlayer);
  /// Every note back to nothing: a new or replayed song.
  void Reset();
  /// Whether an opponent note starting at `start` is shown: not too close
  /// behind a player note, and only where opponent notes are wanted.
  bool ShowOpponentNote(float start) const;

 private:
  SceneObject* AddToPool(ObjectPool& pool, SceneObject* o);
  void BuildCustomChart(const BeatSift::RhythmData& rhythm);

  const MatchScene& scene_;
  NoteField& field_;
  const NoteClock& clock_;
  const NoteSpeed& speed_;
  MatchSink& sink_;
  Handle<BoxBase> lastRowBox_;
  Handle<BoxBase> lastSpawnedBox_;
  float lastPlayerNoteEnd_ = -10;
  // Generated songs: the chart, made once, and the next note to spawn.
  std::vector<GeneratedNote> customChart_;
  bool customChartBuilt_ = false;
  size_t customNext_ = 0;
};

}  // namespace nf
