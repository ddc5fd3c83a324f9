// Note spawning, touch handling and judging of the match controller.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "audio/AudioManager2.h"
#include "audio/MusicPlayer.h"
#include "audio/RhythmData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Camera.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tween.h"
#include "foundation/AudioKeys.h"
#include "foundation/GameConst.h"
#include "gameplay/BoxBase.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/HealthBar.h"
#include "gameplay/GameUI.h"
#include "gameplay/MapData.h"
#include "gameplay/MusicController.h"
#include "gameplay/StageTriggers.h"
#include "songs/LevelController.h"
#include "songs/EventHandler.h"
#include "songs/NoteMappingData.h"
#include "ui/TimeCountDown.h"

namespace nf {

namespace {
// Turns chart rows or song onsets into falling notes and matches touches to them at the tap line.
// Both spawners end in SpawnNote, which takes a box from a pool, places it from spawnClock and the
// container's offset, and links it to the box before. HandleTouch searches the same pools through
// getBoxTouched, then presses, holds or releases what it finds, and a tap that finds nothing may
// cost a miss. heldBoxes carries the touched notes from one frame to the next. ResetBoxes has to
// clear pools, clock and counters together, because the next notes are placed and numbered from
// them.
constexpr float kPerfectRange = 0.5f;
constexpr float kGoodRange = 0.75f;
constexpr float kCoolRange = 0.9f;
constexpr float kPassedNoteHalfWidth = 1.09f;
constexpr float kReceptorDownY = -0.18f;

bool InLane(float x, float boxX, float halfWidth) { return x >= boxX - halfWidth && x <= boxX + halfWidth; }

std::string StripQuotes(std::string s) {
  std::erase(s, '"');
  return s;
}
}  // namespace

// Handles that no longer resolve and objects without a BoxBase are skipped. A box released earlier
// in the same walk can still be visited, so a callback has to test the state it depends on.
template <class F>
void GameController::ForEachBox(SpawnPool& pool, F&& f) {
  // A callback may release a box; walk a copy of the in-use list.
  std::vector<Handle<SceneObject>> used = pool.usedObjects;
  for (const auto& h : used)
    if (SceneObject* o = h.get())
      if (BoxBase* b = o->GetComponent<BoxBase>()) f(*b);
}

// --- spawning ------------------------------------------------------------------

void GameController::SpawnChartNotes() {
  if (!musicController) return;
  if (spawnedNoteCount >= musicController->levelData.numNote || !musicController->CanGenerateNextNote()) return;
  const ChartGroup* row = musicController->getNextNotes(false, spawnUntilTime);
  if (!row) return;
  bool swap = LevelController::ins && LevelController::ins->isSwapCharacter;
  // Counts the notes really spawned, not the sections read. A section taken over by an event
  // handler leaves r as it was, so the first note that does spawn gets row index 0 and sets the
  // height for the rest of the row.
  int r = 0;
  for (const ChartSection& s : *row) {
    int num = s.num;
    float length = s.length;
    float speed = s.speed;
    // Seconds times speed gives the length in world units, with DefaultBoxSize as the floor, so a
    // note of length 0 still has a body.
    float scaled = std::max(length * boxSpeed, GameConst::DefaultBoxSize);
    float start = s.start_time;
    bool must = s.mustHitSection;
    std::string tag = StripQuotes(s.note_tag);
    int noteId = s.note_id;
    // The mapping runs before the event below, so handlers receive the mapped id and tag. When
    // HandleEvent returns true the note is not spawned here.
    if (mapData && mapData->noteMappingData) {
      if (const NoteMappingItem* item = mapData->noteMappingData->FindItem(noteId, tag, must)) {
        noteId = item->mappingId;
        tag = item->mappingTag;
      }
    }
    if (EventHandler::ins) {
      nlohmann::json data{{"note_id", noteId}, {"note_tag", tag}, {"mustHitSection", must}};
      if (EventHandler::ins->HandleEvent(NoteEventType::GENERATE_NOTE, data)) continue;
    }
    if (noteId > 3 && must) Log::Error("Anim index error " + std::to_string(noteId));
    if (noteId < 0) {
      Log::Warning("Anim index error " + std::to_string(noteId));
      noteId = 0;
    }
    if (!s.notes.empty()) const_cast<NoteInfo&>(s.notes.front()).startTime = start;
    // Each flag flips the side once. With must true and both swaps off the note is the player's;
    // one swap on gives it to the opponent, and both on cancel out.
    bool isPlayer = (must != swap) != isDataSwap;
    bool show = true;
    if (isPlayer) {
      lastPlayerNoteEnd = start + length;
    } else {
      // Hides an opponent note that starts too soon after the player's last one ended. It affects
      // the show flag only: a hidden note is still spawned and counted.
      show = start - lastPlayerNoteEnd > GameConst::MinOpponentNoteGap && isDisplayOpNote &&
             (songID != "tutorial" || GameConst::TutorialOpponentNotes == 1);
    }
    SpawnNote(start, num, length, speed, scaled, isPlayer, noteId, r, show, tag);
    ++r;
  }
}

void GameController::SpawnCustomNotes() {
  LevelController* lc = LevelController::ins;
  if (!lc || !lc->customSongData || !musicController || !musicController->CanGenerateNextNote()) return;
  customOnsets.clear();
  customBeats.clear();
  const BeatSift::RhythmData& rhythm = *lc->customSongData;
  // Onsets are read only from where the last call stopped, but beats are counted from 0 each time,
  // because the side depends on the total. With 8 beats per side, 20 beats give 20 / 8 = 2, side
  // 0, and 24 give 3, side 1.
  rhythm.GetFeatures(customOnsets, customSpawnedUntil, spawnUntilTime);
  rhythm.GetFeatures(customBeats, 0, spawnUntilTime);
  customSpawnedUntil = spawnUntilTime;
  // No switch interval (a remote setting of 0) keeps one side all song.
  int every = GameConst::SideSwitchBeats;
  int side = every > 0 ? static_cast<int>(customBeats.size() / static_cast<size_t>(every)) % 2 : 0;
  bool swap = lc->isSwapCharacter;
  int r = 0;
  for (const BeatSift::Onset& onset : customOnsets) {
    float scaled = GameConst::DefaultBoxSize;
    // An unreadable strength counts as the weakest seen.
    float strength = std::isfinite(onset.strength) ? onset.strength : minOnsetStrength;
    if (strength < minOnsetStrength) minOnsetStrength = strength;
    // The divisor follows the range of strengths seen so far. With a minimum of 0 and a maximum of
    // 5.5, a strength of 3 gives 300 / 5.5, cut to level 54: note id 2 on side 0 (54 % 4) or 6 on
    // side 1 (54 % 8), both in lane 2. While the range is under 4 the divisor stays 1.
    float range = std::max(maxOnsetStrength, strength) - minOnsetStrength;
    float divisor = 1;
    if (range < 4) {
      maxOnsetStrength = minOnsetStrength + 1;
    } else {
      divisor = range;
      if (strength > maxOnsetStrength) maxOnsetStrength = strength;
    }
    double scaledLevel = std::trunc(static_cast<double>(strength) * 100.0 / divisor);
    // The absolute value keeps the remainders below from going negative, and the 1e9 cap keeps the
    // cast within the range of int. A level that is not finite becomes 0.
    int level = std::isfinite(scaledLevel) ? static_cast<int>(std::min(std::fabs(scaledLevel), 1e9)) : 0;
    bool isPlayer = !(((side != 0) != swap) != isDataSwap);
    bool show = true;
    if (isPlayer) {
      lastPlayerNoteEnd = onset.timestamp;
    } else {
      show = onset.timestamp - lastPlayerNoteEnd > GameConst::MinOpponentNoteGap && isDisplayOpNote &&
             (songID != "tutorial" || GameConst::TutorialOpponentNotes == 1);
    }
    int noteId = side == 0 ? level % 4 : level % 8;
    SpawnNote(onset.timestamp, 1, onset.length, 0, scaled, isPlayer, noteId, r, show, "");
    onCustomNoteSpawned(onset.timestamp, onset.length, std::clamp(noteId % 4, 0, 3), isPlayer);
    ++r;
  }
}

// Shared last step of both spawners. rowIndex 0 starts a new row, and higher indexes line up with
// that first box. When no box can be had it returns before any counter or link changes.
void GameController::SpawnNote(float time, int num, float length, float speed, float scaledLength, bool isPlayer,
                               int noteId, int rowIndex, bool show, const std::string& tag) {
  SceneObject* o = GetBoxObject(num, scaledLength, noteId, tag, isPlayer);
  BoxBase* box = o ? o->GetComponent<BoxBase>() : nullptr;
  if (!box) return;
  if (mapData && mapData->noteMappingData) {
    const NoteMappingPrefab* p = mapData->noteMappingData->FindPrefabEntry(noteId, tag, isPlayer);
    // Shortens only the drawn scale. The pool was already chosen from the original scaled length,
    // and initBox still receives the note's own length.
    if (p && p->isShortNoteOnly) scaledLength = 0.5f;
  }
  if (length == 0 && musicController) length = static_cast<float>(musicController->levelData.minLength);
  // Placed against the note clock and the container as they stand, so the
  // note reaches the tap line when the clock reaches its time + timeMoving
  // (the music at its time, with the lead), whatever speed changes came before.
  float anchorY = defaulBoxPos.empty() ? 0.f : defaulBoxPos[0]->localPosition.y;
  float containerY = boxsContainer ? boxsContainer->transform().localPosition.y : 0.f;
  float lead = GameConst::MusicDelay + GameConst::NoteTimeOffset + static_cast<float>(timeNoteDelay) / 1000.f;
  // y is local to the container, so the container's own offset is taken out. With the anchor at 4,
  // the container at -10, speed 5, lead 1 and a note 2 seconds ahead, y is 4 + 10 + 5 * 3 = 29.
  // The container brings that to 19, which is 15 units or 3 seconds above the anchor.
  float y = anchorY - containerY + boxSpeed * (lead + time - spawnClock);
  int lane = std::clamp(noteId % 4, 0, 3);
  Vec3 anchor = static_cast<size_t>(lane) < defaulBoxPos.size() ? defaulBoxPos[static_cast<size_t>(lane)]->localPosition
                                                                : Vec3{};
  float x = anchor.x;
  float z = anchor.z;
  if (spawnedNoteCount > 0) {
    z = mapData && mapData->videoPlayer ? -2.f : 0.f;
    if (rowIndex > 0 && lastRowBox) y = lastRowBox->transform().localPosition.y;
  }
  // Raised before initBox, so the numbers handed out start at 1 and the last note is the one whose
  // number equals numNote.
  ++spawnedNoteCount;
  box->initBox(spawnedNoteCount, num, speed, length, {x, y, z}, lane, noteId, !isPlayer, show, tag);
  box->setScaleBox(scaledLength, num);
  box->isLastBox = musicController && spawnedNoteCount == musicController->levelData.numNote;
  if (rowIndex == 0) lastRowBox = box;
  // Chains the boxes in spawn order, in both directions. The first box after ResetBoxes has no
  // predecessor, because lastSpawnedBox is cleared there.
  if (BoxBase* prev = lastSpawnedBox.get()) {
    box->previousBox = prev;
    prev->nextBox = box;
  }
  lastSpawnedBox = box;
}

// A tagged request goes to GetSpecialBoxObject, which calls back with an empty tag when it has no
// usable template, so the two functions cannot call each other endlessly. Components and setInfo
// are set up only when an object is created; a reused one keeps its owner and pool.
SceneObject* GameController::GetBoxObject(int num, float scaledLength, int noteId, const std::string& tag,
                                          bool isPlayer) {
  if (!tag.empty()) return GetSpecialBoxObject(num, scaledLength, noteId, tag, isPlayer);
  bool isLong = BoxBase::IsLongNote(num, scaledLength);
  SpawnPool& pool = isLong ? boxSquareLongPool : boxSquarePool;
  if (SceneObject* o = pool.Get()) return o;
  const std::string& prefab = isLong ? boxSquareLongPrefab : boxSquarePrefab;
  SceneObject* o = Templates::Exists(prefab) ? Templates::Instantiate(prefab, boxsContainer) : nullptr;
  if (!o) {
    // No note look registered: a bare note still plays and judges.
    o = SceneObject::Create(isLong ? "BoxLong" : "Box", boxsContainer);
  }
  if (!o->GetComponent<BoxBase>()) o->AddComponent<BoxBase>();
  pool.Add(o);
  o->GetComponent<BoxBase>()->setInfo(this, &pool);
  return o;
}

SceneObject* GameController::GetSpecialBoxObject(int num, float scaledLength, int noteId, const std::string& tag,
                                                 bool isPlayer) {
  // The template is chosen first and pooled by itself: one tag can map to
  // short and long looks, and a reused object must have the look it needs.
  std::string prefab;
  bool isLong = BoxBase::IsLongNote(num, scaledLength);
  if (mapData && mapData->noteMappingData) prefab = mapData->noteMappingData->GetNotePrefab(noteId, tag, isPlayer, isLong);
  if (prefab.empty() || !Templates::Exists(prefab)) return GetBoxObject(num, scaledLength, noteId, "", isPlayer);
  SpawnPool& pool = GetPoolGameObject(prefab);
  if (SceneObject* o = pool.Get()) return o;
  SceneObject* o = Templates::Instantiate(prefab, boxsContainer);
  if (!o->GetComponent<BoxBase>()) o->AddComponent<BoxBase>();
  pool.Add(o);
  o->GetComponent<BoxBase>()->setInfo(this, &pool);
  return o;
}

// spawnClock and the container's position go back to 0 together, since SpawnNote computes y from
// both. The last-box references are dropped with the destroyed pools, so the next note is not
// linked to or aligned with an old one.
void GameController::ResetBoxes() {
  boxSquarePool.DestroyAll();
  boxSquareLongPool.DestroyAll();
  boxNumPool.DestroyAll();
  for (auto& [tag, pool] : specialBoxPoolHash) pool.DestroyAll();
  currentTimeMusic = 0;
  spawnClock = 0;
  noteClockSynced_ = false;
  lastMusicRead_ = -1;
  notesInScreenCount = 0;
  notesPassedCount = 0;
  spawnedNoteCount = 0;
  lastRowBox = nullptr;
  lastSpawnedBox = nullptr;
  // A replay starts the generated path and the opponent-note rule afresh.
  lastPlayerNoteEnd = -10;
  customSpawnedUntil = 0;
  minOnsetStrength = maxOnsetStrength = 0;
  if (boxsContainer) boxsContainer->transform().localPosition = {0, 0, 0};
  heldBoxes.clear();
}

// --- line tests ------------------------------------------------------------------

float GameController::TapLineY() const { return tTapArea ? tTapArea->position().y : GameConst::TapLineY; }

// The judging windows are distances, so they grow with speed to keep the same time window. At
// twice the default speed a note covers twice the distance and the unit is 2, unless
// MaxTouchToleranceScale is lower.
float GameController::TouchUnit() const {
  return std::min(GameConst::MaxTouchToleranceScale, boxSpeed / GameConst::DefaultBoxSpeed);
}

// Compares the line's local y with the box's world y. This holds only while the line's parent
// stands unmoved and unscaled at the origin, and the two bottom tests rely on the same thing.
bool GameController::isTriggerEnterTop(BoxBase& box) const {
  return topTransform && topTransform->localPosition.y >= box.worldY();
}
bool GameController::isTriggerEnterBottom1(BoxBase& box) const {
  return bottom1Transform && bottom1Transform->localPosition.y >= box.worldY();
}
// True once the whole body is below the line, not just its lower end. With the line at -4 and a
// sizeY of 3, that happens when the box reaches y -7.
bool GameController::isTriggerExitBottom1(BoxBase& box) const {
  return bottom1Transform && box.sizeY <= bottom1Transform->localPosition.y - box.worldY();
}
// Unlike the other line tests this one changes state: it focuses the crossing note and sets the
// box's flag on each call made after the crossing.
bool GameController::isTriggerPerfect(BoxBase& box) {
  if (TapLineY() >= box.worldY()) {
    FocusOnCrossingNote(box);
    box.isTriggerPerfect = true;
    return true;
  }
  return false;
}
bool GameController::IsBoxOverLine(BoxBase& box, float offset) const { return box.worldY() <= TapLineY() - offset; }
bool GameController::IsBoxTouchLine(BoxBase& box) const {
  return std::fabs(box.worldY() - TapLineY()) <= GameConst::TouchTolerance;
}

// Picks the nearest lane with no limit on distance, so a touch far to the side still gets one. On
// a tie the lower index wins, and -1 comes back only when there are no lanes.
int GameController::GetLanePress(float x) const {
  int best = -1;
  float bestD = 0;
  for (size_t i = 0; i < defaulBoxPos.size(); ++i) {
    float d = std::fabs(defaulBoxPos[i]->position().x - x);
    if (best < 0 || d < bestD) {
      best = static_cast<int>(i);
      bestD = d;
    }
  }
  return best;
}

// --- judging ------------------------------------------------------------------

JudgeType GameController::GetJudgeType(BoxBase& box) const {
  // Early and late hits count alike, and each limit belongs to the better grade. At unit 1 an
  // offset of 0.6 is GOOD, 0.8 is COOL and 0.95 is BAD; at unit 1.5 the PERFECT limit becomes
  // 0.75, so 0.6 is PERFECT.
  float d = box.worldY(), t = TapLineY(), u = TouchUnit();
  float off = std::fabs(d - t);
  if (off <= kPerfectRange * u) return JudgeType::PERFECT;
  if (off <= kGoodRange * u) return JudgeType::GOOD;
  if (off <= kCoolRange * u) return JudgeType::COOL;
  return JudgeType::BAD;
}

// Only PERFECT extends the streak, and even GOOD ends it. The multiplier text appears from the
// second in a row, as " x2".
JudgeType GameController::PlayBoxTouchedEffectText(BoxBase& box) {
  JudgeType j = GetJudgeType(box);
  if (j == JudgeType::PERFECT) {
    ++perfectStreak;
    ++perfectCount;
  } else {
    perfectStreak = 0;
    if (j == JudgeType::BAD) ++badCount;
    if (j == JudgeType::COOL) ++coolCount;
    if (j == JudgeType::GOOD) ++goodCount;
  }
  if (mapData && mapData->textScoreBonusEffect)
    mapData->textScoreBonusEffect->PlayEffectByState(j, perfectStreak < 2 ? "" : " x" + std::to_string(perfectStreak));
  return j;
}

// Turns the volume back up after MissPressButton has set it to 0, so the next correct press ends
// the silence.
void GameController::TruePressButton(bool isOpponent) {
  if (musicController && musicController->musicPlayer) musicController->musicPlayer->SetVolume(true, 1);
  if (!isOpponent) Haptics::Play(HapticType::Medium);
  focusTimer = 0;
}

// With notDie set, health is left alone, but the miss is still counted, the streak still ends and
// listeners are still told. They receive null instead of a box. The count is raised before the
// score display is refreshed, so the display can read the new value.
void GameController::MissNote(int amount) {
  if (!notDie && healthBar) healthBar->Decrease(static_cast<float>(amount));
  ++missCount;
  if (gameUI) gameUI->UpdateScoreInfo();
  perfectStreak = 0;
  onMissOrWrongTapBox.Invoke(nullptr);
}

void GameController::MissPressButton(int lane) {
  PlayTouchAnim(lane);
  if (mapData && mapData->myPlayer) mapData->myPlayer->MissNote(lane);
  Haptics::Play(HapticType::Heavy);
  if (musicController && musicController->musicPlayer) musicController->musicPlayer->SetVolume(true, 0);
  if (AudioManager2* audio = AudioManager2::Instance())
    audio->PlaySFX("missnote" + std::to_string(Random::Range(1, 4)), AudioKeys::SfxFolder, 0.1f);
  MissNote(1);
}

// --- receptors and effects ------------------------------------------------------------

namespace {
// The lane receptor's frame animation, when its look has one.
ImageAnimate* ReceptorFrames(SceneObject* r) { return r ? r->GetComponentInChildren<ImageAnimate>() : nullptr; }
}  // namespace

void GameController::PlayTouchAnim(int lane) {
  if (lane < 0 || static_cast<size_t>(lane) >= listTouchEffect.size()) return;
  SceneObject* r = listTouchEffect[static_cast<size_t>(lane)].get();
  if (!r) return;
  if (ImageAnimate* frames = ReceptorFrames(r)) {
    frames->isLoop = false;
    frames->Play();
  }
  // Drops a move still running on this receptor, so that quick taps do not leave two tweens
  // pulling at it. The way back up goes through a handle, because the receptor may be destroyed
  // before the first move completes.
  Tweens::Kill(r);
  Handle<SceneObject> h(r);
  Tweens::LocalMoveY(r->transform(), kReceptorDownY, 0.1f)->OnComplete([h] {
    if (SceneObject* o = h.get()) Tweens::LocalMoveY(o->transform(), 0, 0.1f);
  });
}

// Keeps the receptor down and its frames looping until StopLoopTouchAnime lifts it again.
void GameController::StartLoopTouchAnim(int lane) {
  if (lane < 0 || static_cast<size_t>(lane) >= listTouchEffect.size()) return;
  if (SceneObject* r = listTouchEffect[static_cast<size_t>(lane)].get()) {
    if (ImageAnimate* frames = ReceptorFrames(r)) {
      frames->isLoop = true;
      frames->Play();
    }
    Tweens::Kill(r);
    Tweens::LocalMoveY(r->transform(), kReceptorDownY, 0.1f);
  }
}

void GameController::StopLoopTouchAnime(int lane) {
  if (lane >= 0 && static_cast<size_t>(lane) < listTouchEffect.size()) {
    if (SceneObject* r = listTouchEffect[static_cast<size_t>(lane)].get()) {
      if (ImageAnimate* frames = ReceptorFrames(r)) frames->Stop();
      Tweens::Kill(r);
      Tweens::LocalMoveY(r->transform(), 0, 0.1f);
    }
  }
  Haptics::Stop();
}

void GameController::addTouchEffect(Vec3 position, int animIndex) {
  SceneObject* o = touchEffectPool.Get();
  // The template matters only when the pool has nothing to give. The stage's own tapEffect goes
  // before the default, and with no registered template the hit simply shows no effect.
  if (!o) {
    std::string prefab = mapData && !mapData->tapEffect.empty() ? mapData->tapEffect : touchEffectPrefab;
    if (prefab.empty() || !Templates::Exists(prefab)) return;
    o = Templates::Instantiate(prefab);
    touchEffectPool.Add(o);
  }
  o->transform().localPosition = position;
  // Back to the pool after the effect's own time; a look without the effect
  // component still goes back (after the component's default), so hits never
  // pile up new objects.
  TouchEffect* fx = o->GetComponent<TouchEffect>();
  float keep = 1;
  if (fx) {
    fx->Play(animIndex);
    // A negative or non-finite duration becomes 0, so the effect still goes back to the pool.
    keep = std::isfinite(fx->time) ? std::max(0.f, fx->time) : 0.f;
  }
  Handle<SceneObject> h(o);
  // The controller may be gone by then (scene change): the pool with it.
  Handle<GameController> self(this);
  Tweens::DelayedCall(keep, [h, self] {
    SceneObject* e = h.get();
    if (GameController* gc = self.get(); e && gc) gc->touchEffectPool.Return(e);
  });
}

// --- touches ------------------------------------------------------------------

std::vector<BoxBase*> GameController::getBoxTouched(float x, bool longOnly, bool includeHeldLong) {
  std::vector<BoxBase*> out;
  float t = TapLineY();
  float half = GameConst::DefaultBoxSize * 0.5f;
  auto inRange = [&](BoxBase& b, float halfWidth, float below, bool allowTouched) {
    if (b.isOpponent || (b.isTouched && !allowTouched)) return false;
    if (!b.gameObject().activeInHierarchy()) return false;
    float y = b.worldY();
    // A note matches while the tap line lies between a little below its origin and the top of its
    // body. With y -5, sizeY 4 and below 0.5, that is any line from -5.5 to -1, so a long note
    // stays touchable while its body crosses.
    return InLane(x, b.worldX(), halfWidth) && t >= y - below && t <= y + std::max(below, b.sizeY);
  };
  auto take = [&](float halfWidth, float below, bool allowLongTouched) {
    if (!longOnly) {
      ForEachBox(boxSquarePool, [&](BoxBase& b) {
        if (inRange(b, halfWidth, below, false)) out.push_back(&b);
      });
    }
    ForEachBox(boxSquareLongPool, [&](BoxBase& b) {
      if (inRange(b, halfWidth, below, allowLongTouched)) out.push_back(&b);
    });
    // Tagged pools hold short and long notes alike: their long ones are held
    // like any other long note.
    for (auto& [tag, pool] : specialBoxPoolHash)
      ForEachBox(pool, [&](BoxBase& b) {
        bool isLong = b.IsLongNote();
        if ((isLong || !longOnly) && inRange(b, halfWidth, below, isLong && allowLongTouched)) out.push_back(&b);
      });
  };
  // The exact lane width is tried first. Only a fresh search that found nothing is repeated with a
  // wider lane and the speed-scaled tolerance, so a near miss never competes with a direct hit.
  take(BoxBase::SIZE_X, half, includeHeldLong);
  if (!includeHeldLong && out.empty())
    take(BoxBase::SIZE_X + BoxBase::EXTRA_X, GameConst::TouchTolerance * TouchUnit(), false);
  // Lowest note first: HandleTouch presses only the front one, which is the note furthest along.
  std::stable_sort(out.begin(), out.end(), [](BoxBase* a, BoxBase* b) { return a->worldY() < b->worldY(); });
  return out;
}

// Touches above world y 0 are ignored. The distance passed on is signed: with the line at -3 and
// the box at -3.3 it is 0.3, positive for a box already past the line.
void GameController::PressBox(BoxBase& box, float y) {
  if (y > 0) return;
  if (!box.isOpponent) box.touchedBox(TapLineY() - box.worldY(), boxsContainer ? boxsContainer->transform().localPosition.y : 0);
  onTouchBox.Invoke(&box);
}

// Also takes the box out of heldBoxes, so the check at the end of HandleTouch does not end it a
// second time.
void GameController::ReleaseBox(BoxBase& box) {
  box.touchEnd();
  std::erase_if(heldBoxes, [&](const Handle<SceneObject>& h) { return h.get() == &box.gameObject(); });
}

// Looks for an untouched player note that has already gone past the line near x. WrongTapTest then
// lets the tap go without a penalty, as it was probably a late try at that note.
bool GameController::PassedNoteUnder(float x) {
  float t = TapLineY();
  float half = GameConst::DefaultBoxSize * 0.5f;
  BoxBase* found = nullptr;
  auto visit = [&](BoxBase& b) {
    if (found || b.isOpponent || b.isTouched || !InLane(x, b.worldX(), kPassedNoteHalfWidth)) return;
    if (t > b.worldY() + std::max(half, b.sizeY)) found = &b;
  };
  ForEachBox(boxSquarePool, visit);
  for (auto& [tag, pool] : specialBoxPoolHash) ForEachBox(pool, visit);
  ForEachBox(boxSquareLongPool, visit);
  if (found) Log::Info("have box miss press " + found->gameObject().name);
  return found != nullptr;
}

// Charges a miss only for a tap at or below y 0, with no note touched so far this frame, and no
// passed note under it.
bool GameController::WrongTapTest(float x, float y, const std::vector<Handle<SceneObject>>& pressed) {
  if (y > 0 || !pressed.empty()) return false;
  int lane = GetLanePress(x);
  if (lane < 0 || PassedNoteUnder(x)) return false;
  MissPressButton(lane);
  return true;
}

void GameController::HandleTouch() {
  int count = Input::touchCount();
  if (count == 0) {
    heldBoxes.clear();
    return;
  }
  Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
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
        auto boxes = getBoxTouched(w.x, false, false);
        if (!boxes.empty()) {
          PressBox(*boxes.front(), w.y);
          // Two fingers on one note count it once.
          if (!contains(frame, &boxes.front()->gameObject())) frame.emplace_back(&boxes.front()->gameObject());
        }
        // Has to come after the press above, since a filled frame list is what keeps a hit from
        // also counting as a wrong tap.
        WrongTapTest(w.x, w.y, frame);
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // A finger that is down keeps every long note in its lane alive, even one already touched.
        // Short notes are left out, so sliding cannot press them.
        for (BoxBase* b : getBoxTouched(w.x, true, true)) {
          if (b->canTouchLong) b->longTouchedBox(TapLineY() - b->worldY());
          if (!contains(frame, &b->gameObject())) frame.emplace_back(&b->gameObject());
        }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        for (BoxBase* b : getBoxTouched(w.x, false, true)) ReleaseBox(*b);
        break;
    }
  }
  // Ends each note held in the last frame that no touch reached in this one, for instance because
  // the finger slid out of the lane. heldBoxes may be replaced only after this comparison, which
  // needs the old list.
  for (const auto& h : heldBoxes) {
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
  heldBoxes = std::move(frame);
}

}  // namespace nf
