/*
 * Turns chart rows or a generated chart into note objects on the field. Both paths work out whose
 * note it is and whether it shows, then meet in SpawnNote, which takes an object from a pool,
 * places it against the note clock and links it to the note before. The generated chart is built
 * on first use and read with a cursor, while the written chart gives one row per call. The spawn
 * count, the end of the last player note and the last row's first box carry over between calls, so
 * Reset must run before another song.
 */
#include "gameplay/match/NoteSpawner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/GameConst.h"
#include "gameplay/BoxBase.h"
#include "gameplay/MapData.h"
#include "gameplay/MusicController.h"
#include "gameplay/match/MatchScene.h"
#include "gameplay/match/MatchSink.h"
#include "gameplay/match/NoteClock.h"
#include "gameplay/match/NoteField.h"
#include "gameplay/match/NoteSpeed.h"
#include "songs/EventHandler.h"
#include "songs/NoteMappingData.h"

namespace nf {

namespace {
std::string StripQuotes(std::string s) {
  std::erase(s, '"');
  return s;
}
}  // namespace

bool NoteSpawner::ShowOpponentNote(float start) const {
  return start - lastPlayerNoteEnd_ > GameConst::MinOpponentNoteGap && MatchScene::isDisplayOpNote &&
         (scene_.songID != "tutorial" || GameConst::TutorialOpponentNotes == 1);
}

void NoteSpawner::SpawnChartNotes() {
  MusicController* music = scene_.musicController.get();
  if (!music) return;
  if (spawnedNoteCount >= music->levelData.numNote || !music->CanGenerateNextNote()) return;
  const ChartGroup* row = music->getNextNotes(false, spawnUntilTime);
  if (!row) return;
  MapData* md = scene_.mapData;
  bool swap = scene_.choice.swap;
  int r = 0;
  for (const ChartSection& s : *row) {
    int num = s.num;
    float length = s.length;
    float speed = s.speed;
    // Length in field units, never below the default size, so a note of zero length still has a
    // body.
    float scaled = std::max(length * speed_.boxSpeed, GameConst::DefaultBoxSize);
    float start = s.start_time;
    bool must = s.mustHitSection;
    std::string tag = StripQuotes(s.note_tag);
    int noteId = s.note_id;
    if (md && md->noteMappingData) {
      if (const NoteMappingItem* item = md->noteMappingData->FindItem(noteId, tag, must)) {
        noteId = item->mappingId;
        tag = item->mappingTag;
      }
    }
    if (EventHandler::ins) {
      nlohmann::json data{{"note_id", noteId}, {"note_tag", tag}, {"mustHitSection", must}};
      // A handler that returns true takes the note over: no object is made, r does not advance and
      // the last player note's end is unchanged. The next note spawned from the row can then still
      // be the one with index 0 that sets its height.
      if (EventHandler::ins->HandleEvent(NoteEventType::GENERATE_NOTE, data)) continue;
    }
    if (noteId > 3 && must) Log::Error("Anim index error " + std::to_string(noteId));
    if (noteId < 0) {
      Log::Warning("Anim index error " + std::to_string(noteId));
      // Negative ids become 0 so that the lane and the animation index agree. Ids above 3 are
      // kept, and SpawnNote folds them into a lane, for example 5 into lane 1.
      noteId = 0;
    }
    // Each swap flips the side once, so two cancel out. With must true and swap alone set, the
    // note goes to the opponent; with isDataSwap set as well, it comes back to the player.
    bool isPlayer = (must != swap) != scene_.isDataSwap;
    bool show = true;
    if (isPlayer)
      lastPlayerNoteEnd_ = start + length;
    else
      show = ShowOpponentNote(start);
    SpawnNote({start, num, length, speed, scaled, isPlayer, noteId, r, show, tag});
    ++r;
  }
}

// Needs a live music controller, which SpawnCustomNotes has checked. The built flag is set even
// when the chart comes out empty, so it is not built again every frame.
void NoteSpawner::BuildCustomChart(const BeatSift::RhythmData& rhythm) {
  MusicController* music = scene_.musicController.get();
  GeneratedChartRules rules;
  rules.swapCharacter = scene_.choice.swap;
  rules.dataSwap = scene_.isDataSwap;
  rules.sideSwitchBeats = GameConst::SideSwitchBeats;
  // A note must reach the line before the song ends, whatever the player's
  // note delay; the rest of the rules come from the song's file alone, so a
  // file gives the same notes on every stage and at every speed.
  rules.lastTime = music->SongEndTime() - 0.75f;
  customChart_ = BuildGeneratedChart(rhythm, rules);
  customChartBuilt_ = true;
  customNext_ = 0;
  int player = static_cast<int>(
      std::count_if(customChart_.begin(), customChart_.end(), [](const GeneratedNote& n) { return n.isPlayer; }));
  char print[16];
  std::snprintf(print, sizeof print, "%08x", ChartFingerprint(customChart_));
  Log::Info("Generated chart: " + std::to_string(customChart_.size()) + " notes, " + std::to_string(player) +
            " for the player, tempo " + std::to_string(music->bpm) + ", fingerprint " + print);
}

void NoteSpawner::SpawnCustomNotes() {
  const MatchChoice& choice = scene_.choice;
  MusicController* music = scene_.musicController.get();
  if (!choice.customSongData || !music || !music->CanGenerateNextNote()) return;
  if (!customChartBuilt_) BuildCustomChart(*choice.customSongData);
  // Every note due this frame, each at its own height (row index 0): notes
  // of one frame are not one chart row.
  while (customNext_ < customChart_.size() && customChart_[customNext_].time <= spawnUntilTime) {
    const GeneratedNote& n = customChart_[customNext_++];
    bool show = true;
    if (n.isPlayer)
      lastPlayerNoteEnd_ = n.time;
    else
      show = ShowOpponentNote(n.time);
    SpawnNote({n.time, 1, n.length, 0, GameConst::DefaultBoxSize, n.isPlayer, n.noteId, 0, show, ""});
    // Raised for hidden opponent notes too, with the same lane SpawnNote works out.
    sink_.CustomNoteSpawned(n.time, n.length, std::clamp(n.noteId % 4, 0, 3), n.isPlayer);
  }
}

// Shared end of both paths. A note with no object or no BoxBase is dropped before anything is
// counted or linked.
void NoteSpawner::SpawnNote(const NoteSpawn& note) {
  const int noteId = note.noteId;
  const bool isPlayer = note.isPlayer;
  const std::string& tag = note.tag;
  SceneObject* o = GetBoxObject(note.num, note.scaledLength, noteId, tag, isPlayer);
  BoxBase* box = o ? o->GetComponent<BoxBase>() : nullptr;
  if (!box) return;
  MapData* md = scene_.mapData;
  MusicController* music = scene_.musicController.get();
  float scaledLength = note.scaledLength;
  if (md && md->noteMappingData) {
    const NoteMappingPrefab* p = md->noteMappingData->FindPrefabEntry(noteId, tag, isPlayer);
    // Changes the drawn size only; the length passed to initBox below stays the chart's.
    if (p && p->isShortNoteOnly) scaledLength = 0.5f;
  }
  float length = note.length;
  if (length == 0 && music) length = static_cast<float>(music->levelData.minLength);
  // Placed against the note clock and the container as they stand, so the
  // note reaches the tap line when the clock reaches its time + timeMoving
  // (the music at its time, with the lead), whatever speed changes came before.
  const std::vector<Transform*>& lanes = scene_.defaulBoxPos;
  SceneObject* container = scene_.boxsContainer;
  float anchorY = lanes.empty() ? 0.f : lanes[0]->localPosition.y;
  float containerY = container ? container->transform().localPosition.y : 0.f;
  float lead =
      GameConst::MusicDelay + GameConst::NoteTimeOffset + static_cast<float>(MatchScene::timeNoteDelay) / 1000.f;
  // The note is a child of the container, so the container's offset is taken out. With anchor 5,
  // container -20, speed 10, lead 0.5, and note time and clock both 8, y is 5 + 20 + 10 * 0.5 =
  // 30. Added to the container's -20 that gives 10, which is 5 units above the anchor, or half a
  // second of travel.
  float y = anchorY - containerY + speed_.boxSpeed * (lead + note.time - clock_.time);
  int lane = std::clamp(noteId % 4, 0, 3);
  Vec3 anchor = static_cast<size_t>(lane) < lanes.size() ? lanes[static_cast<size_t>(lane)]->localPosition : Vec3{};
  float x = anchor.x;
  float z = anchor.z;
  if (spawnedNoteCount > 0) {
    z = md && md->videoPlayer ? -2.f : 0.f;
    // Later notes of a chart row take the height of its first one, so a chord stays level even if
    // the start times differ.
    if (note.rowIndex > 0 && lastRowBox_) y = lastRowBox_->transform().localPosition.y;
  }
  ++spawnedNoteCount;
  box->initBox(spawnedNoteCount, note.num, note.speed, length, {x, y, z}, lane, noteId, !isPlayer, note.show, tag);
  box->setScaleBox(scaledLength, note.num);
  // The total comes from whichever chart is in use. Without one it is -1, which the count, at
  // least 1 by now, cannot equal.
  int numNote = customChartBuilt_ ? static_cast<int>(customChart_.size()) : music ? music->levelData.numNote : -1;
  box->isLastBox = spawnedNoteCount == numNote;
  if (note.rowIndex == 0) lastRowBox_ = box;
  // Links the notes in spawn order, both ways and across lanes and sides.
  if (BoxBase* prev = lastSpawnedBox_.get()) {
    box->previousBox = prev;
    prev->nextBox = box;
  }
  lastSpawnedBox_ = box;
}

// Runs once for each object created, not on reuse, so NewNote is raised a single time per object.
// BoxBase is added first because the call below dereferences it.
SceneObject* NoteSpawner::AddToPool(ObjectPool& pool, SceneObject* o) {
  if (!o->GetComponent<BoxBase>()) o->AddComponent<BoxBase>();
  pool.Add(o);
  sink_.NewNote(*o->GetComponent<BoxBase>(), pool);
  return o;
}

SceneObject* NoteSpawner::GetBoxObject(int num, float scaledLength, int noteId, const std::string& tag, bool isPlayer) {
  if (!tag.empty()) return GetSpecialBoxObject(num, scaledLength, noteId, tag, isPlayer);
  bool isLong = BoxBase::IsLongNote(num, scaledLength);
  ObjectPool& pool = isLong ? field_.boxSquareLongPool : field_.boxSquarePool;
  if (SceneObject* o = pool.Get()) return o;
  const std::string& prefab = isLong ? field_.boxSquareLongPrefab : field_.boxSquarePrefab;
  SceneObject* container = scene_.boxsContainer;
  SceneObject* o = Templates::Exists(prefab) ? Templates::Instantiate(prefab, container) : nullptr;
  // No note look registered: a bare note still plays and judges.
  if (!o) o = SceneObject::Create(isLong ? "BoxLong" : "Box", container);
  return AddToPool(pool, o);
}

SceneObject* NoteSpawner::GetSpecialBoxObject(int num, float scaledLength, int noteId, const std::string& tag,
                                              bool isPlayer) {
  // The template is chosen first and pooled by itself: one tag can map to
  // short and long looks, and a reused object must have the look it needs.
  std::string prefab;
  bool isLong = BoxBase::IsLongNote(num, scaledLength);
  MapData* md = scene_.mapData;
  if (md && md->noteMappingData) prefab = md->noteMappingData->GetNotePrefab(noteId, tag, isPlayer, isLong);
  // Falls back to the default looks by passing an empty tag, which also stops the two methods from
  // calling each other again.
  if (prefab.empty() || !Templates::Exists(prefab)) return GetBoxObject(num, scaledLength, noteId, "", isPlayer);
  // Indexing creates an empty pool the first time a template is used. References into a std::map
  // stay valid as other templates are added.
  ObjectPool& pool = field_.specialBoxPoolHash[prefab];
  if (SceneObject* o = pool.Get()) return o;
  return AddToPool(pool, Templates::Instantiate(prefab, scene_.boxsContainer));
}

void NoteSpawner::Reset() {
  field_.DestroyAll();
  spawnedNoteCount = 0;
  lastRowBox_ = nullptr;
  lastSpawnedBox_ = nullptr;
  // A replay starts the generated path and the opponent-note rule afresh.
  lastPlayerNoteEnd_ = -10;
  customChart_.clear();
  customChartBuilt_ = false;
  customNext_ = 0;
}

}  // namespace nf
