#include "gameplay/MusicController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/MusicPlayer.h"
#include "audio/MusicVideoPlayer.h"
#include "audio/RhythmData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "foundation/GameConst.h"
#include "foundation/Song.h"
#include "gameplay/GameController.h"
#include "gameplay/MapData.h"

namespace nf {
namespace {

// The music counts as not running before this position.
constexpr double kMusicStartPosition = 0.1;
// Sections in a bonus group, inclusive.
constexpr int kBonusMinSections = 2, kBonusMaxSections = 4;

}  // namespace

// --- set-up and loading ------------------------------------------------------

std::string MusicController::ChartName(const std::string& fileId, int difficulty) {
  if (difficulty == static_cast<int>(DifficultMode::easy)) return fileId + "-easy";
  if (difficulty == static_cast<int>(DifficultMode::hard)) return fileId + "-hard";
  return fileId;
}

int MusicController::MaxNoteBonus(int numNote) {
  // A share of the song's notes may come as bonus groups.
  return static_cast<int>(static_cast<std::int64_t>(numNote) * GameController::NUMBER_NOTE_BONUS /
                          GameController::TOTAL_NOTE_ABS_PER_SONG);
}

void MusicController::Init(Song* song, GameController* match) {
  if (song) song->LogInfo();
  gameController = match;
  currentSong = song;
  LoadLevelData(song);
  resetData();
  bpm = levelData.bpm;
  // A generated song beats at its analysed tempo; without beats it keeps the chart's.
  if (const MatchChoice& c = Choice(); c.customSongData) {
    if (auto tempo = c.customSongData->FirstBeatTempo()) bpm = *tempo;
  }
  // A stage with a video plays it with the music through a video-capable player.
  if (gameController && gameController->mapData && gameController->mapData->videoPlayer &&
      !dynamic_cast<MusicVideoPlayer*>(musicPlayer)) {
    auto* player = GetComponent<MusicVideoPlayer>();
    musicPlayer = player ? player : AddComponent<MusicVideoPlayer>();
  }
}

const MatchChoice& MusicController::Choice() const {
  static const MatchChoice kNone;
  return gameController ? gameController->choice : kNone;
}

LevelData MusicController::FindChart(const Song& song, const MapData* map, DifficultMode chosen) {
  int difficulty = static_cast<int>(chosen);
  std::string name = ChartName(song.GetFileId(), difficulty);
  StageCharts stage;
  if (map) stage.noteDatas = &map->noteDatas;
  stage.difficulty = difficulty;
  return LevelData::Locate(song.id, name, stage);
}

void MusicController::LoadLevelData(Song* song) {
  if (prepared_) {
    levelData = std::move(*prepared_);
    prepared_.reset();
  } else if (!song) {
    levelData = LevelData();
    levelData.error = "no song";
    maxNoteBonus = 0;
    return;
  } else {
    levelData = FindChart(*song, gameController ? gameController->mapData : nullptr, Choice().difficulty);
    levelData.Parse();
    levelData.Finish();
  }
  maxNoteBonus = MaxNoteBonus(levelData.numNote);
}

void MusicController::LoadMusic(Song* song) {
  Log::Info("StartLoadMusic :: " + std::to_string(Time::time()));
  if (!musicPlayer) {
    OnMusicLoadError();
    return;
  }
  if (subscribedTo_ != musicPlayer) {
    if (subscribedTo_) {
      subscribedTo_->onLoadMusicCompleted.Remove(loadedId_);
      subscribedTo_->onLoadMusicError.Remove(errorId_);
    }
    loadedId_ = musicPlayer->onLoadMusicCompleted.Add([this] { OnMusicLoaded(); }, this);
    errorId_ = musicPlayer->onLoadMusicError.Add([this] { OnMusicLoadError(); }, this);
    subscribedTo_ = musicPlayer;
  }
  if (const MatchChoice& c = Choice(); c.customAudioClip)
    musicPlayer->LoadSongAudio(song, c.customAudioClip);
  else
    musicPlayer->LoadSongAudio(song, gameController ? gameController->mapData : nullptr);
}

void MusicController::OnMusicLoaded() {
  // A clip with no length would end the song the moment it starts.
  if (!musicPlayer || !(musicPlayer->GetLength() > 0)) {
    OnMusicLoadError();
    return;
  }
  // Notes come from the rhythm analysis for a generated song, not the chart.
  if (!Choice().IsGenerated()) {
    std::string why = FitChartToMusic(musicPlayer->GetLength(), musicPlayer->GetVoiceLength());
    if (!why.empty()) {
      FailLoad(why);
      return;
    }
  }
  canStart = true;
  canGenerate = true;
  totalTime = musicPlayer ? musicPlayer->GetLength() : 0;
  Log::Info("SongAudioLoadFinished");
  Log::Info("totalTime :: " + std::to_string(totalTime));
  musicTickCount = 0;
  idleTickCount = 0;
  if (gameController) gameController->startGame(1);
}

void MusicController::OnMusicLoadError() {
  Log::Info("SongAudioLoadError");
  std::string why = "the music of '" + SongId() + "' could not be loaded";
  if (musicPlayer && !musicPlayer->loadError.empty())
    why += ": " + musicPlayer->loadError;
  else if (musicPlayer && musicPlayer->isLoadCompleted)
    why += ": it has no length";
  FailLoad(why);
}

void MusicController::FailLoad(const std::string& why) {
  Log::Error("Song could not start: " + why);
  if (!gameController) return;
  // Reported at once: a direct match ends on it, and nothing is played or saved.
  if (gameController->loadError.empty()) gameController->loadError = why;
  // Without music the match would wait under the loading screen for good.
  gameController->GoToHome();
}

std::string MusicController::SongId() const { return currentSong ? currentSong->id : levelData.levelId; }

std::string MusicController::FitChartToMusic(float length, float voiceLength) {
  bool swap = Choice().swap;
  bool dataSwap = gameController && gameController->isDataSwap;
  float lastPlayerNote = -1;
  int playerSections = 0, dropped = 0;
  for (auto& seg : levelData.segments) {
    for (auto& group : seg.notes) {
      std::erase_if(group, [&](const ChartSection& s) {
        bool isPlayer = (s.mustHitSection != swap) != dataSwap;
        if (isPlayer) {
          ++playerSections;
          lastPlayerNote = std::max(lastPlayerNote, s.start_time);
          return false;
        }
        // The opponent's notes past the end would never come; the player's are checked below.
        bool past = s.start_time > length;
        dropped += past ? 1 : 0;
        return past;
      });
    }
    std::erase_if(seg.notes, [](const ChartGroup& g) { return g.empty(); });
  }
  std::erase_if(levelData.segments, [](const ChartSegment& s) { return s.notes.empty(); });
  if (playerSections == 0 || levelData.numNote <= 0)
    return "the chart of '" + SongId() + "' has no note for the player";
  // Music that stops before the player's last note is damaged or belongs to another song:
  // playing it would end the match early and count it as a finished song.
  if (lastPlayerNote > length)
    return "the music of '" + SongId() + "' ends at " + std::to_string(length) +
           " s, before the chart's last note at " + std::to_string(lastPlayerNote) + " s";
  // A vocal track cut short (one with no length in its header passes the
  // decoder) would sing the rest of the song in silence.
  if (voiceLength >= 0 && lastPlayerNote > voiceLength)
    return "the vocal track of '" + SongId() + "' ends at " + std::to_string(voiceLength) +
           " s, before the chart's last note at " + std::to_string(lastPlayerNote) + " s";
  if (dropped)
    Log::Warning("Chart " + SongId() + ": dropped " + std::to_string(dropped) +
                 " opponent notes past the end of the music (" + std::to_string(length) + " s)");
  return "";
}

void MusicController::PlayMusic() {
  if (musicPlayer) musicPlayer->Play();
}
void MusicController::PauseMusic() {
  if (musicPlayer) musicPlayer->Pause();
}
float MusicController::GetCurrentTimePlay() const { return musicPlayer ? musicPlayer->GetTime() : 0.f; }
void MusicController::SetTimePlayMusic(float time) {
  if (musicPlayer) musicPlayer->ChangeTime(time);
}

void MusicController::Dispose() {
  if (subscribedTo_) {
    subscribedTo_->onLoadMusicCompleted.Remove(loadedId_);
    subscribedTo_->onLoadMusicError.Remove(errorId_);
    subscribedTo_ = nullptr;
  }
  if (musicPlayer) musicPlayer->Dispose();
}

float MusicController::FrameDuration() const { return Time::deltaTime(); }

// --- beats -------------------------------------------------------------------

void MusicController::CountBeat(double position, int& count) {
  double beat = BeatLength(bpm);
  if (beat <= 0) return;
  double lag = static_cast<double>(GameConst::MusicDelay) + GameConst::NoteTimeOffset;
  if (position - lag > beat * count) {
    // Counted from the lagged position so a fast tempo or a long frame skips no beat boundary.
    count = static_cast<int>(std::floor((position - lag) / beat)) + 1;
    if (!onBPMTick.Empty()) onBPMTick.Invoke(bpm);
    RaiseTick(bpm);
  }
}

void MusicController::Update() {
  double p = GetCurrentTimePlay();
  double length = musicPlayer ? musicPlayer->GetLength() : 0;
  bool running = p >= kMusicStartPosition && p < length - GameConst::MusicDelay;
  if (!running)
    CountBeat(Time::timeSinceLevelLoad(), idleTickCount);
  else if (canStart)
    CountBeat(p, musicTickCount);
}

// --- chart cursor and bonus groups ---------------------------------------------

ChartGroup* MusicController::Walk(float t, int& segment, int& group, bool NoteInfo::*mark) {
  auto& segs = levelData.segments;
  if (segment < 0 || static_cast<size_t>(segment) >= segs.size()) return nullptr;
  auto& groups = segs[static_cast<size_t>(segment)].notes;
  // The reader guarantees groups, sections and first notes; a record built
  // by hand may not, and then there is nothing to hand out.
  if (group < 0 || static_cast<size_t>(group) >= groups.size()) return nullptr;
  ChartGroup& g = groups[static_cast<size_t>(group)];
  if (g.empty() || g.front().notes.empty()) return nullptr;
  ChartSection& s = g.front();
  NoteInfo& n = s.notes.front();
  if (n.*mark) return nullptr;
  if (t < s.start_time) return nullptr;
  n.*mark = true;
  if (static_cast<size_t>(++group) >= groups.size()) {
    ++segment;
    group = 0;
  }
  return &g;
}

const ChartGroup* MusicController::getNextNotes(bool bonus, float t) {
  if (bonus) return getNextNotesBonusTime(t);
  ChartGroup* g = Walk(t, currentSegmentIndex, currentNoteIndex, &NoteInfo::isTaken);
  // The first note of each section handed out takes its section's time.
  if (g)
    for (ChartSection& s : *g)
      if (!s.notes.empty()) s.notes.front().startTime = s.start_time;
  return g;
}

const ChartGroup* MusicController::GetNextNoteByDataForTest(float t) {
  return Walk(t, testSegmentIndex, testNoteIndex, &NoteInfo::isTakenForTest);
}

const ChartGroup* MusicController::getNextNotesBonusTime(float t) {
  if (currentNoteBonus >= maxNoteBonus || t < nextBonusTime) return nullptr;
  ++currentNoteBonus;
  int k = Random::Range(kBonusMinSections, kBonusMaxSections + 1);
  float boxSpeed = gameController ? gameController->boxSpeed() : 0;
  float unit = boxSpeed > 0 ? GameConst::DefaultBoxSize / boxSpeed : GameConst::DefaultBoxSize;
  bonusGroup_.assign(static_cast<size_t>(k), ChartSection{});
  for (ChartSection& s : bonusGroup_) {
    s.speed = 1;
    s.length = unit;
    s.size_y = GameConst::DefaultBoxSize;
    s.start_time = t;
    s.notes.assign(1, NoteInfo(-1, 1, 0, 240, 0, 0));
  }
  nextBonusTime += unit;
  return &bonusGroup_;
}

// --- rewinds -------------------------------------------------------------------

void MusicController::resetData() {
  currentSegmentIndex = 0;
  currentNoteIndex = 0;
  currentNoteBonus = 0;
  for (auto& seg : levelData.segments)
    for (auto& group : seg.notes)
      for (auto& section : group) {
        for (auto& n : section.notes) n.ResetTaken();
        for (auto& n : section.extra_notes) n.ResetTaken();
      }
  canStart = false;
  canGenerate = true;
  nextBonusTime = 0;
  Log::Info("Reset music controller");
}

int MusicController::resetDataForRevival(float t) {
  resetData();
  // A zero frame would never reach t.
  float step = FrameDuration();
  if (!(step > 0)) step = 1.f / 60.f;
  int count = 0;
  for (float a = 0; a <= t; a += step)
    if (const ChartGroup* g = getNextNotes(false, a)) count += static_cast<int>(g->size());
  SetCanStartGame(true);
  return count;
}

// --- end of song -----------------------------------------------------------------

float MusicController::SongEndTime() const {
  float length = musicPlayer ? musicPlayer->GetLength() : 0;
  return length - 2 * FrameDuration() - 0.1f;
}

bool MusicController::CheckEndSong() {
  float end = SongEndTime();
  float p = GetCurrentTimePlay();
  if (canGenerate && p > end - 1) canGenerate = false;
  if (p >= end) {
    PauseMusic();
    return true;
  }
  return false;
}

int MusicController::GetGameStarByNotePass(int /*passedNotes*/) const {
  if (!(totalTime > 0)) return 0;
  float percent = (GetCurrentTimePlay() + 1) / totalTime * 100;
  if (percent > 99) return 3;
  if (percent > 60) return 2;
  if (percent > 30) return 1;
  return 0;
}

}  // namespace nf
